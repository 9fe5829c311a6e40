#pragma once
// Components by the types game code looks them up by (FindInScene::First<T>), so that a
// lookup made every frame does not walk the scene. A type's list is built by one walk the
// first time it is asked for and kept up as components are added; destroyed components drop
// out lazily (the lists hold handles).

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
  // Visits every component of every object the engine holds (to build a new type's list).
  using WalkAll = std::function<void(const std::function<void(Component&)>&)>;

  template <typename T>
  static int SlotOf() {
    static const int slot = next_slot_.fetch_add(1);
    return slot;
  }

  // The live-or-recently-destroyed components of the type at `slot`, built on first use.
  Members& Of(int slot, Test test, const WalkAll& walk);
  void Added(Component& component);
  // Drops destroyed entries from every list.
  void Sweep();

 private:
  struct Entry {
    Test test = nullptr;
    Members members;
  };
  std::vector<Entry> entries_;
  inline static std::atomic<int> next_slot_{0};
};

}  // namespace engine
