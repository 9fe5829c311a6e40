#include "engine/routine/DelayedCallQueue.h"

#include "engine/scene/SceneBehaviour.h"

#include <algorithm>

namespace engine {

void DelayedCallQueue::Add(SceneBehaviour& owner, std::string_view method, double seconds) {
  entries_.push_back({Handle<SceneBehaviour>(owner), std::string(method), clock_.Now() + seconds, clock_.FrameCount(), false});
}

bool DelayedCallQueue::AddUnlessSooner(SceneBehaviour& owner, std::string_view method, double seconds) {
  const double due = clock_.Now() + seconds;
  auto pending = [&](const Entry& e) { return !e.dead && e.method == method && e.owner.Get() == &owner; };
  for (const Entry& e : entries_) {
    if (pending(e) && e.due <= due + Clock::kEpsilon) return false;
  }
  for (Entry& e : entries_) {
    if (pending(e)) e.dead = true;
  }
  Sweep();
  Add(owner, method, seconds);
  return true;
}

void DelayedCallQueue::CancelAll(const SceneBehaviour& owner) {
  for (Entry& e : entries_) {
    if (e.owner.Get() == &owner) e.dead = true;
  }
  Sweep();
}

bool DelayedCallQueue::HasPending(const SceneBehaviour& owner) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return !e.dead && e.owner.Get() == &owner; });
}

bool DelayedCallQueue::HasPending(const SceneBehaviour& owner, std::string_view method) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return !e.dead && e.method == method && e.owner.Get() == &owner; });
}

int DelayedCallQueue::PendingCount() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead && e.owner; }));
}

void DelayedCallQueue::FireDue() {
  firing_ = true;
  const long long frame = clock_.FrameCount();
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& e = entries_[i];
    if (e.dead) continue;
    SceneBehaviour* owner = e.owner.Get();
    if (!owner) {
      e.dead = true;
      continue;
    }
    if (e.frame >= frame || !clock_.Reached(e.due)) continue;
    e.dead = true;
    const std::string method = e.method;  // the entry may move while the call adds others
    owner->CallByName(method);
  }
  firing_ = false;
  Sweep();
}

void DelayedCallQueue::Sweep() {
  if (firing_) return;
  std::erase_if(entries_, [](const Entry& e) { return e.dead; });
}

}  // namespace engine
