#pragma once
// The scheduler's queues of waiting routines. Each routine waits in at most one queue and
// records its position there (`RoutinePromise::slot`), so leaving a queue is O(1) or
// O(log n); none of them is walked to find who is due, except the conditions.

#include "engine/routine/TimedRoutine.h"

#include <vector>

namespace engine {

// Routines in no particular order (the scheduler sorts what is due by start order).
class RoutineBag {
 public:
  void Add(RoutinePromise& p) {
    p.slot = static_cast<int>(items_.size());
    items_.push_back(&p);
  }
  void Remove(RoutinePromise& p) {
    const size_t i = static_cast<size_t>(p.slot);
    items_[i] = items_.back();
    items_[i]->slot = static_cast<int>(i);
    items_.pop_back();
    p.slot = -1;
  }
  // Moves every routine out into `out` (their slots become -1).
  void TakeAll(std::vector<RoutinePromise*>& out) {
    for (RoutinePromise* p : items_) {
      p->slot = -1;
      out.push_back(p);
    }
    items_.clear();
  }
  const std::vector<RoutinePromise*>& Items() const { return items_; }

 private:
  std::vector<RoutinePromise*> items_;
};

// Routines waiting on a deadline: a binary min-heap on (deadline, start order).
class TimerQueue {
 public:
  bool Empty() const { return heap_.empty(); }
  RoutinePromise& Top() const { return *heap_.front(); }
  void Add(RoutinePromise& p) {
    p.slot = static_cast<int>(heap_.size());
    heap_.push_back(&p);
    SiftUp(heap_.size() - 1);
  }
  void Remove(RoutinePromise& p) {
    const size_t i = static_cast<size_t>(p.slot);
    p.slot = -1;
    RoutinePromise* last = heap_.back();
    heap_.pop_back();
    if (i == heap_.size()) return;
    heap_[i] = last;
    last->slot = static_cast<int>(i);
    SiftUp(i);
    SiftDown(static_cast<size_t>(last->slot));
  }

 private:
  static bool Before(const RoutinePromise* a, const RoutinePromise* b) {
    if (a->deadline != b->deadline) return a->deadline < b->deadline;
    return a->serial < b->serial;
  }
  void Place(size_t i, RoutinePromise* p) {
    heap_[i] = p;
    p->slot = static_cast<int>(i);
  }
  void SiftUp(size_t i) {
    RoutinePromise* p = heap_[i];
    while (i > 0) {
      const size_t up = (i - 1) / 2;
      if (!Before(p, heap_[up])) break;
      Place(i, heap_[up]);
      i = up;
    }
    Place(i, p);
  }
  void SiftDown(size_t i) {
    RoutinePromise* p = heap_[i];
    const size_t n = heap_.size();
    for (;;) {
      size_t best = 2 * i + 1;
      if (best >= n) break;
      if (best + 1 < n && Before(heap_[best + 1], heap_[best])) ++best;
      if (!Before(heap_[best], p)) break;
      Place(i, heap_[best]);
      i = best;
    }
    Place(i, p);
  }
  std::vector<RoutinePromise*> heap_;
};

}  // namespace engine
