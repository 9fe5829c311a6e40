#include "engine/routine/RoutineScheduler.h"

#include "engine/scene/SceneBehaviour.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {
bool BySerial(const RoutinePromise* a, const RoutinePromise* b) { return a->serial < b->serial; }

// Marks a stretch in which routines may run (or pointers to them are held): no frame is
// destroyed until it ends.
struct Running {
  explicit Running(int& depth) : depth_(depth) { ++depth_; }
  ~Running() { --depth_; }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;
  int& depth_;
};
}  // namespace

RoutineScheduler::~RoutineScheduler() {
  // The engine has torn every behaviour down by now, so every routine is dead already.
  Reap();
}

bool RoutineScheduler::Reached(WaitKind kind, double deadline) const {
  if (kind == WaitKind::Seconds) return clock_.Reached(deadline);
  return clock_.UnscaledNow() + Clock::kEpsilon >= deadline;
}

void RoutineScheduler::Link(RoutinePromise& p) {
  p.owner_link.routine = &p;
  p.origin_link.routine = &p;
  p.owner->RoutinesList().Add(p.owner_link);
  if (p.origin && p.origin != p.owner) p.origin->RoutinesList().Add(p.origin_link);
  ++running_;
}

void RoutineScheduler::Start(SceneBehaviour& owner, TimedRoutine routine, std::string name) {
  RoutineHandle h = routine.Release();
  if (!h) return;
  RoutinePromise& p = h.promise();
  p.scheduler = this;
  p.owner = &owner;
  p.name = std::move(name);
  p.serial = ++serial_;
  if (p.origin && !p.origin->IsLive()) {
    h.destroy();
    return;
  }
  Link(p);
  {
    Running running(depth_);
    h.resume();
  }
  if (depth_ == 0) Reap();
}

std::coroutine_handle<> RoutineScheduler::BeginChild(RoutinePromise& parent, RoutineHandle child) {
  RoutinePromise& c = child.promise();
  c.scheduler = this;
  c.serial = ++serial_;
  c.dead = true;  // until it is linked: a child that never starts is destroyed as a dead one
  if (parent.dead || (c.origin && !c.origin->IsLive())) {
    doomed_.push_back(child);
    if (!parent.dead) KillChain(parent);
    return std::noop_coroutine();
  }
  c.dead = false;
  c.owner = parent.owner;
  c.parent = &parent;
  c.chain = std::exchange(parent.chain, {});
  parent.child = &c;
  parent.wait = WaitKind::Routine;
  Link(c);
  return child;
}

std::coroutine_handle<> RoutineScheduler::Finish(RoutinePromise& p) {
  if (p.dead) return std::noop_coroutine();
  RoutinePromise* parent = p.parent;
  const WaitChain chain = p.chain;
  p.parent = nullptr;
  Kill(p);
  if (!parent || parent->dead) return std::noop_coroutine();
  parent->child = nullptr;
  parent->wait = WaitKind::None;
  parent->chain = chain;  // a wait right after the child's last wait counts from when that was due
  return RoutineHandle::from_promise(*parent);
}

void RoutineScheduler::BeginWait(RoutinePromise& p, WaitKind kind, double seconds, std::function<bool()> condition) {
  const WaitChain chain = std::exchange(p.chain, {});
  if (p.dead) return;  // stopped while it ran: it stays suspended until its frame is destroyed
  p.wait = kind;
  p.wait_frame = clock_.FrameCount();
  switch (kind) {
    case WaitKind::Seconds:
    case WaitKind::UnscaledSeconds: {
      const bool scaled = kind == WaitKind::Seconds;
      const double now = scaled ? clock_.Now() : clock_.UnscaledNow();
      // Chained on the earlier wait's due time, but never more than one frame behind now:
      // waits shorter than a frame fall behind the clock, and that debt must not shorten the
      // waits that follow them.
      const double frame = scaled ? clock_.FrameSeconds() : clock_.UnscaledFrameSeconds();
      const double start = chain.clock == kind ? std::max(chain.due, now - frame) : now;
      p.deadline = start + seconds;
      TimersFor(kind).Add(p);
      break;
    }
    case WaitKind::NextFrame: next_frame_.Add(p); break;
    case WaitKind::EndOfFrame: end_of_frame_.Add(p); break;
    case WaitKind::Condition:
      p.condition = std::move(condition);
      conditions_.Add(p);
      break;
    default: break;
  }
}

void RoutineScheduler::LeaveQueue(RoutinePromise& p) {
  if (p.slot < 0) return;
  switch (p.wait) {
    case WaitKind::Seconds:
    case WaitKind::UnscaledSeconds: TimersFor(p.wait).Remove(p); break;
    case WaitKind::NextFrame: next_frame_.Remove(p); break;
    case WaitKind::EndOfFrame: end_of_frame_.Remove(p); break;
    case WaitKind::Condition: conditions_.Remove(p); break;
    default: break;
  }
}

void RoutineScheduler::Kill(RoutinePromise& p) {
  if (p.dead) return;
  p.dead = true;
  LeaveQueue(p);
  RoutineList::Remove(p.owner_link);
  RoutineList::Remove(p.origin_link);
  --running_;
  doomed_.push_back(RoutineHandle::from_promise(p));
}

void RoutineScheduler::KillChain(RoutinePromise& p) {
  RoutinePromise* root = &p;
  while (root->parent) root = root->parent;
  for (RoutinePromise* r = root; r; r = r->child) Kill(*r);
}

void RoutineScheduler::StopNamed(RoutineList& list, std::string_view name) {
  stopping_.clear();
  for (RoutineLink* l = list.Head(); l; l = l->next) {
    if (l->routine->owner_link.list == &list && !l->routine->name.empty() && l->routine->name == name) {
      stopping_.push_back(l->routine);
    }
  }
  for (RoutinePromise* p : stopping_) KillChain(*p);
  stopping_.clear();
  if (depth_ == 0) Reap();
}

void RoutineScheduler::StopAll(RoutineList& list) {
  // Each chain leaves the list as it dies.
  while (RoutineLink* l = list.Head()) KillChain(*l->routine);
  if (depth_ == 0) Reap();
}

void RoutineScheduler::ResumeFromWait(RoutinePromise& p) {
  if (p.wait == WaitKind::Seconds || p.wait == WaitKind::UnscaledSeconds) {
    p.chain = WaitChain{p.wait, p.deadline};
  }
  p.wait = WaitKind::None;
  p.condition = nullptr;
  RoutineHandle::from_promise(p).resume();
}

void RoutineScheduler::ResumeDue() {
  const long long frame = clock_.FrameCount();
  {
    Running running(depth_);
    due_.clear();
    // A routine never resumes in the frame in which its wait began.
    for (WaitKind kind : {WaitKind::Seconds, WaitKind::UnscaledSeconds}) {
      TimerQueue& timers = TimersFor(kind);
      while (!timers.Empty() && Reached(kind, timers.Top().deadline)) {
        RoutinePromise& p = timers.Top();
        timers.Remove(p);
        (p.wait_frame >= frame ? deferred_ : due_).push_back(&p);
      }
      for (RoutinePromise* p : deferred_) timers.Add(*p);
      deferred_.clear();
    }
    next_frame_.TakeAll(deferred_);
    for (RoutinePromise* p : deferred_) {
      if (p->wait_frame >= frame) {
        next_frame_.Add(*p);
      } else {
        due_.push_back(p);
      }
    }
    deferred_.clear();
    for (RoutinePromise* p : conditions_.Items()) {
      if (p->wait_frame < frame) due_.push_back(p);
    }
    // Timers alone come out of their queue in order already.
    if (!std::is_sorted(due_.begin(), due_.end(), BySerial)) std::sort(due_.begin(), due_.end(), BySerial);

    for (RoutinePromise* p : due_) {
      if (p->dead) continue;
      if (p->wait == WaitKind::Condition) {
        if (p->slot < 0) continue;
        if (p->condition && !p->condition()) continue;
        if (p->dead) continue;
        conditions_.Remove(*p);
      }
      ResumeFromWait(*p);
    }
    due_.clear();
  }
  Reap();
}

void RoutineScheduler::ResumeEndOfFrame() {
  {
    Running running(depth_);
    due_.clear();
    // Waits begun during this pass are for the end of the next frame.
    end_of_frame_.TakeAll(due_);
    std::sort(due_.begin(), due_.end(), BySerial);
    for (RoutinePromise* p : due_) {
      if (!p->dead) ResumeFromWait(*p);
    }
    due_.clear();
  }
  Reap();
}

void RoutineScheduler::Reap() {
  if (reaping_ || depth_ > 0) return;
  reaping_ = true;
  // Destroying a frame runs its locals' destructors, which may stop more routines.
  while (!doomed_.empty()) {
    reaping_batch_.swap(doomed_);
    for (RoutineHandle h : reaping_batch_) h.destroy();
    reaping_batch_.clear();
  }
  reaping_ = false;
}

}  // namespace engine
