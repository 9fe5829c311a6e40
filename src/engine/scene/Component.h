#pragma once
// Something attached to a scene object: a behaviour, a UI widget, an audio source.
// The object owns its components; a component's owner outlives it.

#include "engine/core/Handle.h"

namespace engine {

class SceneObject;

// What a watching component hears of its owner (see Component::WatchOwner).
enum class OwnerChange {
  WorldPose,          // its transform or an ancestor's was written, or it was re-parented
  ActiveInHierarchy,  // it became active or inactive in the hierarchy
  Layer,
};

class Component : public EngineObject {
 public:
  ~Component() override;

  SceneObject& Owner() const { return *owner_; }

 protected:
  // Once, when the component has been attached to its owner (the owner is set).
  virtual void OnAttached() {}

  // From now on the component hears of its owner's changes through OnOwnerChanged. A world
  // pose change is told once until the pose is read again (a cached pose goes stale once).
  void WatchOwner();
  // Runs inside the change (a transform write, an activation walk): note what changed and
  // act on it later; change nothing of the hierarchy or the transforms here.
  virtual void OnOwnerChanged(OwnerChange) {}

 private:
  friend class SceneObject;
  SceneObject* owner_ = nullptr;
  bool watches_owner_ = false;
};

}  // namespace engine
