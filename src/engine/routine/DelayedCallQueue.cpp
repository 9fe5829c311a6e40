/*
 * Keeps delayed calls in reusable slots that are each in two structures: a heap ordered by due
 * time and a linked list per owner. Add puts a slot into both, Remove takes it out and frees it,
 * and FireDue runs what the clock has reached. Slot numbers link everything, since calls_ may
 * reallocate as it grows.
 */
#include "engine/routine/DelayedCallQueue.h"

#include "engine/scene/SceneBehaviour.h"

#include <algorithm>

namespace engine {

void DelayedCallQueue::Add(SceneBehaviour& owner, std::string_view method, double seconds) {
  int slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<int>(calls_.size());
    calls_.emplace_back();
  }
  Call& call = calls_[static_cast<size_t>(slot)];
  call.owner = Handle<SceneBehaviour>(owner);
  call.key = &owner;
  call.method.assign(method);
  call.due = clock_.Now() + seconds;
  call.frame = clock_.FrameCount();
  call.serial = ++serial_;
  call.prev = -1;
  // A new call goes to the front of its owner's list; -1 marks either end.
  auto [head, fresh] = heads_.try_emplace(&owner, slot);
  call.next = fresh ? -1 : head->second;
  if (!fresh) {
    calls_[static_cast<size_t>(head->second)].prev = slot;
    head->second = slot;
  }
  // Pushed last, because the heap's ordering reads the due time and serial set above.
  heap_.Push(slot);
}

int DelayedCallQueue::HeadOf(const SceneBehaviour& owner) const {
  const auto it = heads_.find(&owner);
  return it == heads_.end() ? -1 : it->second;
}

void DelayedCallQueue::Remove(int slot) {
  Call& call = calls_[static_cast<size_t>(slot)];
  heap_.Remove(slot);
  if (call.prev >= 0) {
    calls_[static_cast<size_t>(call.prev)].next = call.next;
  } else if (call.next >= 0) {
    // The removed call was the head, so the map must name its successor; an owner with no calls
    // left loses its entry.
    heads_[call.key] = call.next;
  } else {
    heads_.erase(call.key);
  }
  if (call.next >= 0) calls_[static_cast<size_t>(call.next)].prev = call.prev;
  call.owner.Reset();
  call.key = nullptr;
  call.prev = call.next = -1;
  free_.push_back(slot);
}

bool DelayedCallQueue::AddUnlessSooner(SceneBehaviour& owner, std::string_view method, double seconds) {
  const double due = clock_.Now() + seconds;
  auto pending = [&](const Call& call) { return call.method == method && call.owner.Get() == &owner; };
  for (int slot = HeadOf(owner); slot >= 0; slot = calls_[static_cast<size_t>(slot)].next) {
    const Call& call = calls_[static_cast<size_t>(slot)];
    // The pending call wins a tie. At time 1 with 3 seconds asked, one due at 4 stays and false is
    // returned, while one due at 5 is replaced.
    if (pending(call) && call.due <= due + Clock::kEpsilon) return false;
  }
  for (int slot = HeadOf(owner); slot >= 0;) {
    // Read before Remove, which resets the slot's links.
    const int next = calls_[static_cast<size_t>(slot)].next;
    if (pending(calls_[static_cast<size_t>(slot)])) Remove(slot);
    slot = next;
  }
  Add(owner, method, seconds);
  return true;
}

void DelayedCallQueue::CancelAll(const SceneBehaviour& owner) {
  // The list may also hold calls of a destroyed behaviour that had the same address: they
  // go too, as they would have been dropped anyway.
  for (int slot = HeadOf(owner); slot >= 0;) {
    const int next = calls_[static_cast<size_t>(slot)].next;
    Remove(slot);
    slot = next;
  }
}

bool DelayedCallQueue::HasPending(const SceneBehaviour& owner) const {
  for (int slot = HeadOf(owner); slot >= 0; slot = calls_[static_cast<size_t>(slot)].next) {
    // The address alone is not enough: the list may hold calls of a destroyed behaviour that lived
    // there, whose handles no longer match.
    if (calls_[static_cast<size_t>(slot)].owner.Get() == &owner) return true;
  }
  return false;
}

bool DelayedCallQueue::HasPending(const SceneBehaviour& owner, std::string_view method) const {
  for (int slot = HeadOf(owner); slot >= 0; slot = calls_[static_cast<size_t>(slot)].next) {
    const Call& call = calls_[static_cast<size_t>(slot)];
    if (call.method == method && call.owner.Get() == &owner) return true;
  }
  return false;
}

int DelayedCallQueue::PendingCount() const {
  int count = 0;
  // Calls of destroyed behaviours stay in the heap until they come due, so they are skipped here.
  for (int slot : heap_.Items()) count += calls_[static_cast<size_t>(slot)].owner ? 1 : 0;
  return count;
}

// Collects the due calls first and runs them afterwards, so that methods can add or cancel calls
// without disturbing the heap walk.
void DelayedCallQueue::FireDue() {
  const long long frame = clock_.FrameCount();
  due_.clear();
  later_.clear();
  while (!heap_.Empty()) {
    const int slot = heap_.Top();
    Call& call = calls_[static_cast<size_t>(slot)];
    if (!clock_.Reached(call.due)) break;
    if (!call.owner) {
      Remove(slot);  // its behaviour is gone
    } else if (call.frame >= frame) {
      heap_.Remove(slot);  // made in this frame: back in once the due ones are out
      // Pushing it back at once would bring it to the top again and the loop would not end.
      later_.push_back(slot);
    } else {
      heap_.Remove(slot);
      due_.emplace_back(call.serial, slot);
    }
  }
  for (int slot : later_) heap_.Push(slot);
  // The heap gave them by due time; sorting by serial restores the order they were made. Serial 3
  // due at 1.01 runs before serial 5 due at 1.00 when both are reached.
  std::sort(due_.begin(), due_.end());
  for (const auto& [serial, slot] : due_) {
    // A call run before this one may have cancelled it (its slot freed, maybe reused).
    Call& call = calls_[static_cast<size_t>(slot)];
    // A freed slot has no key, and a reused one has a newer serial.
    if (call.serial != serial || !call.key) continue;
    SceneBehaviour* owner = call.owner.Get();
    // Owner and method are copied out and the slot freed before the call, because the method may
    // add calls, which can reuse this slot or reallocate calls_.
    running_method_.assign(call.method);
    Remove(slot);
    if (owner) owner->CallByName(running_method_);
  }
  due_.clear();
}

}  // namespace engine
