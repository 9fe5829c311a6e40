#pragma once
// Components by the types game code looks them up by (FindInScene::First<T>), so that a
// lookup made every frame does not walk the scene. A type's list is built by one walk the
// first time it is asked for and kept up as components are added. Destroyed components are
// dropped as they die, in batches: once as many components have died as the lists hold,
// one pass drops the dead entries, so the lists never hold more dead entries than live ones
// and each death costs O(1) amortised. Each type also keeps the last lookup's answer, valid
// while the hierarchy is unchanged (Engine::HierarchyVersion).

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <atomic>
#include <functional>
#include <vector>

namespace engine {

class ComponentIndex {
 public:
  using Test = bool (*)(Component&);
  using Members = std::vector<Handle<Component>>;
  struct Entry {
    Test test = nullptr;
    Members members;
    // The last lookup's answer and the hierarchy version it was found at.
    Component* first = nullptr;
    unsigned long long version = 0;
    bool answered = false;
  };
  // Visits every component of every object the engine holds (to build a new type's list).
  using WalkAll = std::function<void(const std::function<void(Component&)>&)>;

  template <typename T>
  static int SlotOf() {
    static const int slot = next_slot_.fetch_add(1);
    return slot;
  }

  // The live-or-recently-destroyed components of the type at `slot`, built on first use.
  Entry& Of(int slot, Test test, const WalkAll& walk);
  void Added(Component& component);
  // `count` components were destroyed.
  void Died(size_t count);
  // Drops destroyed entries from every list.
  void Sweep();

 private:
  std::vector<Entry> entries_;
  size_t held_ = 0;  // entries in all lists
  size_t died_ = 0;  // components destroyed since the last sweep
  inline static std::atomic<int> next_slot_{0};
};

}  // namespace engine
