/*
 * Keeps behaviours in the order they were added; removal leaves the other entries and their
 * recorded slots untouched until Compact.
 */
#include "engine/scene/BehaviourList.h"

#include "engine/scene/SceneBehaviour.h"

namespace engine {

void BehaviourList::Add(SceneBehaviour& behaviour) {
  int& slot = behaviour.list_slots_[which_];
  if (slot >= 0) return;
  slot = static_cast<int>(items_.size());
  items_.push_back(&behaviour);
}

void BehaviourList::Remove(SceneBehaviour& behaviour) {
  int& slot = behaviour.list_slots_[which_];
  if (slot < 0) return;
  items_[static_cast<size_t>(slot)] = nullptr;
  slot = -1;
  holes_ = true;
}

void BehaviourList::Compact() {
  if (!holes_) return;
  size_t kept = 0;
  // Entries only move towards the front: in A, null, C, C goes from slot 2 to 1, behind the read
  // position.
  for (SceneBehaviour* b : items_) {
    if (!b) continue;
    b->list_slots_[which_] = static_cast<int>(kept);
    items_[kept++] = b;
  }
  items_.resize(kept);
  holes_ = false;
}

}  // namespace engine
