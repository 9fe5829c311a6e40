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
  auto [head, fresh] = heads_.try_emplace(&owner, slot);
  call.next = fresh ? -1 : head->second;
  if (!fresh) {
    calls_[static_cast<size_t>(head->second)].prev = slot;
    head->second = slot;
  }
  HeapPush(slot);
}

int DelayedCallQueue::HeadOf(const SceneBehaviour& owner) const {
  const auto it = heads_.find(&owner);
  return it == heads_.end() ? -1 : it->second;
}

void DelayedCallQueue::Remove(int slot) {
  Call& call = calls_[static_cast<size_t>(slot)];
  HeapRemove(slot);
  if (call.prev >= 0) {
    calls_[static_cast<size_t>(call.prev)].next = call.next;
  } else if (call.next >= 0) {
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
    if (pending(call) && call.due <= due + Clock::kEpsilon) return false;
  }
  for (int slot = HeadOf(owner); slot >= 0;) {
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
  for (int slot : heap_) count += calls_[static_cast<size_t>(slot)].owner ? 1 : 0;
  return count;
}

void DelayedCallQueue::FireDue() {
  const long long frame = clock_.FrameCount();
  due_.clear();
  later_.clear();
  while (!heap_.empty()) {
    const int slot = heap_.front();
    Call& call = calls_[static_cast<size_t>(slot)];
    if (!clock_.Reached(call.due)) break;
    if (!call.owner) {
      Remove(slot);  // its behaviour is gone
    } else if (call.frame >= frame) {
      HeapRemove(slot);  // made in this frame: back in once the due ones are out
      later_.push_back(slot);
    } else {
      HeapRemove(slot);
      due_.emplace_back(call.serial, slot);
    }
  }
  for (int slot : later_) HeapPush(slot);
  std::sort(due_.begin(), due_.end());
  for (const auto& [serial, slot] : due_) {
    // A call run before this one may have cancelled it (its slot freed, maybe reused).
    Call& call = calls_[static_cast<size_t>(slot)];
    if (call.serial != serial || !call.key) continue;
    SceneBehaviour* owner = call.owner.Get();
    running_method_.assign(call.method);
    Remove(slot);
    if (owner) owner->CallByName(running_method_);
  }
  due_.clear();
}

// ---- the heap: min on (due, serial); each call knows its position ----

bool DelayedCallQueue::Before(int a, int b) const {
  const Call& x = calls_[static_cast<size_t>(a)];
  const Call& y = calls_[static_cast<size_t>(b)];
  if (x.due != y.due) return x.due < y.due;
  return x.serial < y.serial;
}

void DelayedCallQueue::Place(size_t i, int slot) {
  heap_[i] = slot;
  calls_[static_cast<size_t>(slot)].heap = static_cast<int>(i);
}

void DelayedCallQueue::HeapPush(int slot) {
  heap_.push_back(slot);
  SiftUp(heap_.size() - 1);
}

void DelayedCallQueue::HeapRemove(int slot) {
  Call& call = calls_[static_cast<size_t>(slot)];
  if (call.heap < 0) return;
  const size_t i = static_cast<size_t>(call.heap);
  call.heap = -1;
  const int last = heap_.back();
  heap_.pop_back();
  if (i == heap_.size()) return;
  Place(i, last);
  SiftUp(i);
  SiftDown(static_cast<size_t>(calls_[static_cast<size_t>(last)].heap));
}

void DelayedCallQueue::SiftUp(size_t i) {
  const int slot = heap_[i];
  while (i > 0) {
    const size_t up = (i - 1) / 2;
    if (!Before(slot, heap_[up])) break;
    Place(i, heap_[up]);
    i = up;
  }
  Place(i, slot);
}

void DelayedCallQueue::SiftDown(size_t i) {
  const int slot = heap_[i];
  const size_t n = heap_.size();
  for (;;) {
    size_t best = 2 * i + 1;
    if (best >= n) break;
    if (best + 1 < n && Before(heap_[best + 1], heap_[best])) ++best;
    if (!Before(heap_[best], slot)) break;
    Place(i, heap_[best]);
    i = best;
  }
  Place(i, slot);
}

}  // namespace engine
