/*
 * Counts a component at most once in its owner's watchers_, until the component is destroyed.
 */
#include "engine/scene/Component.h"

#include "engine/scene/SceneObject.h"

namespace engine {

Component::~Component() {
  if (watches_owner_) --owner_->watchers_;
}

void Component::WatchOwner() {
  if (watches_owner_) return;
  watches_owner_ = true;
  ++owner_->watchers_;
}

}  // namespace engine
