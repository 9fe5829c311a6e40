#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <utility>

namespace engine {

RoutineScheduler::~RoutineScheduler() {
  for (Entry& e : entries_) e.handle.destroy();
}

void RoutineScheduler::Start(SceneBehaviour& owner, TimedRoutine routine, std::string name) {
  RoutineHandle h = routine.Release();
  if (!h) return;
  h.promise().scheduler = this;
  h.promise().owner = &owner;
  entries_.push_back({h, &owner, std::move(name), false});
  Resume(h);
  if (depth_ == 0) Reap();
}

void RoutineScheduler::Adopt(RoutineHandle child, RoutinePromise& parent) {
  child.promise().scheduler = this;
  child.promise().owner = parent.owner;
  child.promise().continuation = RoutineHandle::from_promise(parent);
  entries_.push_back({child, parent.owner, std::string(), false});
}

void RoutineScheduler::Resume(RoutineHandle handle) {
  ++depth_;
  handle.resume();
  --depth_;
}

void RoutineScheduler::Kill(Entry& entry) {
  if (entry.dead) return;
  entry.dead = true;
  for (Entry& other : entries_) {
    if (other.handle.promise().continuation == entry.handle) other.handle.promise().continuation = {};
  }
}

void RoutineScheduler::StopNamed(const SceneBehaviour& owner, std::string_view name) {
  for (Entry& e : entries_) {
    if (e.owner == &owner && !e.name.empty() && e.name == name) Kill(e);
  }
  if (depth_ == 0) Reap();
}

void RoutineScheduler::StopAll(const SceneBehaviour& owner) {
  for (Entry& e : entries_) {
    if (e.owner == &owner) Kill(e);
  }
  if (depth_ == 0) Reap();
}

int RoutineScheduler::RunningCount(const SceneBehaviour& owner) const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return e.owner == &owner && !e.dead && !e.handle.done();
  }));
}

int RoutineScheduler::RunningCount() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                        [](const Entry& e) { return !e.dead && !e.handle.done(); }));
}

void RoutineScheduler::ResumeDue() {
  const long long frame = clock_.FrameCount();
  // Routines started during this pass have run their first step already; they wait for a later frame.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    if (entries_[i].dead) continue;
    RoutineHandle h = entries_[i].handle;
    if (h.done()) continue;
    RoutinePromise& p = h.promise();
    if (p.wait_frame >= frame) continue;
    bool due = false;
    switch (p.wait) {
      case WaitKind::Seconds: due = clock_.Reached(p.deadline); break;
      case WaitKind::NextFrame: due = true; break;
      case WaitKind::Condition: due = !p.condition || p.condition(); break;
      default: break;
    }
    if (!due || entries_[i].dead) continue;
    p.wait = WaitKind::None;
    p.condition = nullptr;
    Resume(h);
  }
  Reap();
}

void RoutineScheduler::ResumeEndOfFrame() {
  in_end_of_frame_ = true;
  const long long frame = clock_.FrameCount();
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    if (entries_[i].dead) continue;
    RoutineHandle h = entries_[i].handle;
    if (h.done() || h.promise().wait != WaitKind::EndOfFrame || h.promise().wait_frame > frame) continue;
    h.promise().wait = WaitKind::None;
    Resume(h);
  }
  in_end_of_frame_ = false;
  Reap();
}

void RoutineScheduler::Reap() {
  bool any_dead = false;
  for (Entry& e : entries_) {
    if (!e.dead && e.handle.done()) Kill(e);
    any_dead = any_dead || e.dead;
  }
  if (!any_dead) return;
  // Remove first, destroy after: a frame's locals may stop other routines when they die.
  std::vector<RoutineHandle> doomed;
  size_t kept = 0;
  for (Entry& e : entries_) {
    if (e.dead) {
      doomed.push_back(e.handle);
    } else {
      if (&entries_[kept] != &e) entries_[kept] = std::move(e);
      ++kept;
    }
  }
  entries_.resize(kept);
  for (RoutineHandle h : doomed) h.destroy();
}

}  // namespace engine
