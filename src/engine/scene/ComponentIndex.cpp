/*
 * Builds a type's list by one walk on first request, then extends it as components are added.
 */
#include "engine/scene/ComponentIndex.h"

namespace engine {

// The returned reference points into entries_, so a later call with a higher slot may invalidate
// it.
ComponentIndex::Entry& ComponentIndex::Of(int slot, Test test, const WalkAll& walk) {
  if (static_cast<size_t>(slot) >= entries_.size()) entries_.resize(static_cast<size_t>(slot) + 1);
  Entry& entry = entries_[static_cast<size_t>(slot)];
  if (!entry.test) {
    entry.test = test;
    walk([&](Component& c) {
      if (c.IsLive() && test(c)) entry.members.emplace_back(&c);
    });
    held_ += entry.members.size();
  }
  return entry;
}

void ComponentIndex::Added(Component& component) {
  for (Entry& entry : entries_) {
    if (entry.test && entry.test(component)) {
      entry.members.emplace_back(&component);
      ++held_;
    }
  }
}

void ComponentIndex::Died(size_t count) {
  died_ += count;
  // With held_ at 10, a died_ of 10 leaves the lists alone and 11 sweeps them.
  if (died_ > held_) Sweep();
}

void ComponentIndex::Sweep() {
  held_ = 0;
  for (Entry& entry : entries_) {
    std::erase_if(entry.members, [](const Handle<Component>& h) { return !h; });
    held_ += entry.members.size();
  }
  died_ = 0;
}

}  // namespace engine
