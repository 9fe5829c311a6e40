#include "engine/scene/ComponentIndex.h"

namespace engine {

ComponentIndex::Members& ComponentIndex::Of(int slot, Test test, const WalkAll& walk) {
  if (static_cast<size_t>(slot) >= entries_.size()) entries_.resize(static_cast<size_t>(slot) + 1);
  Entry& entry = entries_[static_cast<size_t>(slot)];
  if (!entry.test) {
    entry.test = test;
    walk([&](Component& c) {
      if (c.IsLive() && test(c)) entry.members.emplace_back(&c);
    });
  }
  return entry.members;
}

void ComponentIndex::Added(Component& component) {
  for (Entry& entry : entries_) {
    if (entry.test && entry.test(component)) entry.members.emplace_back(&component);
  }
}

void ComponentIndex::Sweep() {
  for (Entry& entry : entries_) std::erase_if(entry.members, [](const Handle<Component>& h) { return !h; });
}

}  // namespace engine
