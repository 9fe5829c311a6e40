#pragma once
// Calls of a behaviour's own exposed methods by name after a number of scaled seconds.
// A call is dropped when its behaviour is destroyed (it holds a handle, so a teardown costs
// nothing here) or cancels its calls.

#include "engine/core/Clock.h"
#include "engine/core/Handle.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneBehaviour;

class DelayedCallQueue {
 public:
  explicit DelayedCallQueue(const Clock& clock) : clock_(clock) {}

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
  struct Entry {
    Handle<SceneBehaviour> owner;
    std::string method;
    double due;
    long long frame;
    bool dead;
  };
  void Sweep();

  const Clock& clock_;
  std::vector<Entry> entries_;
  bool firing_ = false;
};

}  // namespace engine
