#pragma once
// One of the engine's lists of live behaviours, in creation order: every behaviour, or those
// that override a per-frame hook. Each behaviour records its position, so leaving a list is
// O(1) (it leaves a hole); the engine closes the holes in one pass at the end of the frame.

#include <cstddef>
#include <vector>

namespace engine {

class SceneBehaviour;

class BehaviourList {
 public:
  // Which of a behaviour's list positions this list uses.
  enum Which { kAll, kFrame, kGui, kCount };

  explicit BehaviourList(Which which) : which_(which) {}

  void Add(SceneBehaviour& behaviour);
  void Remove(SceneBehaviour& behaviour);
  void Compact();

  // Entries may be null (holes) until the next Compact.
  const std::vector<SceneBehaviour*>& Items() const { return items_; }

 private:
  Which which_;
  std::vector<SceneBehaviour*> items_;
  bool holes_ = false;
};

}  // namespace engine
