#pragma once
// The scheduler's queues of waiting routines. Each routine waits in at most one queue and
// records its position there (`RoutinePromise::slot`), so leaving a queue is O(1) or
// O(log n); none of them is walked to find who is due, except the conditions.

#include "engine/core/IndexedHeap.h"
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

// Routines waiting on a deadline: a min-heap on (deadline, start order).
class TimerQueue {
 public:
  bool Empty() const { return heap_.Empty(); }
  RoutinePromise& Top() const { return *heap_.Top(); }
  void Add(RoutinePromise& p) { heap_.Push(&p); }
  void Remove(RoutinePromise& p) { heap_.Remove(&p); }

 private:
  struct Order {
    static bool Before(const RoutinePromise* a, const RoutinePromise* b) {
      if (a->deadline != b->deadline) return a->deadline < b->deadline;
      return a->serial < b->serial;
    }
    static int& Position(RoutinePromise* p) { return p->slot; }
  };
  IndexedHeap<RoutinePromise*, Order> heap_;
};

}  // namespace engine
