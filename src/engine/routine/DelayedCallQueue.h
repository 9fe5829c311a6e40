#pragma once
// Calls of a behaviour's own exposed methods by name after a number of scaled seconds.
// A call is dropped when its behaviour is destroyed or cancels its calls.
//
// Costs: the pending calls sit in a min-heap by due time (then by the order they were made),
// so a frame looks only at the calls that are due; each behaviour's calls are linked
// together, so cancelling them or asking for them costs the number of that behaviour's
// calls, not the number pending in all. Slots are reused, so a steady frame allocates nothing.

#include "engine/core/Clock.h"
#include "engine/core/Handle.h"
#include "engine/core/IndexedHeap.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class SceneBehaviour;

class DelayedCallQueue {
 public:
  explicit DelayedCallQueue(const Clock& clock) : clock_(clock), heap_(HeapOrder{&calls_}) {}
  DelayedCallQueue(const DelayedCallQueue&) = delete;
  DelayedCallQueue& operator=(const DelayedCallQueue&) = delete;

  void Add(SceneBehaviour& owner, std::string_view method, double seconds);
  // Keeps one pending call of `method` by `owner`, the sooner of the one pending and one
  // `seconds` from now; true when the new one was scheduled (the pending ones are dropped).
  bool AddUnlessSooner(SceneBehaviour& owner, std::string_view method, double seconds);
  void CancelAll(const SceneBehaviour& owner);
  bool HasPending(const SceneBehaviour& owner) const;
  // A call of `method` by `owner` is still to come (one that is running no longer counts).
  bool HasPending(const SceneBehaviour& owner, std::string_view method) const;
  int PendingCount() const;
  // Frame step: runs the calls that are due, in the order they were made.
  void FireDue();

 private:
  struct Call {
    Handle<SceneBehaviour> owner;
    const SceneBehaviour* key = nullptr;  // the owner's list this call is in
    std::string method;
    double due = 0;
    long long frame = 0;  // made in this frame: not due before the next
    unsigned long long serial = 0;
    int heap = -1;  // position in heap_, -1 when the slot is free
    int prev = -1;  // the owner's list
    int next = -1;
  };
  // The heap holds slots, least (due, serial) first.
  struct HeapOrder {
    std::vector<Call>* calls;
    bool Before(int a, int b) const {
      const Call& x = (*calls)[static_cast<size_t>(a)];
      const Call& y = (*calls)[static_cast<size_t>(b)];
      if (x.due != y.due) return x.due < y.due;
      return x.serial < y.serial;
    }
    int& Position(int slot) const { return (*calls)[static_cast<size_t>(slot)].heap; }
  };
  void Remove(int slot);
  int HeadOf(const SceneBehaviour& owner) const;

  const Clock& clock_;
  std::vector<Call> calls_;
  std::vector<int> free_;
  IndexedHeap<int, HeapOrder> heap_;
  std::unordered_map<const SceneBehaviour*, int> heads_;
  unsigned long long serial_ = 0;
  // Reused each frame.
  std::vector<std::pair<unsigned long long, int>> due_;
  std::vector<int> later_;
  std::string running_method_;
};

}  // namespace engine
