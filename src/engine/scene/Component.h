#pragma once
// Something attached to a scene object: a behaviour, a UI widget, an audio source.
// The object owns its components; a component's owner outlives it.

#include "engine/core/Handle.h"

namespace engine {

class SceneObject;

class Component : public EngineObject {
 public:
  SceneObject& Owner() const { return *owner_; }

 protected:
  // Once, when the component has been attached to its owner (the owner is set).
  virtual void OnAttached() {}

 private:
  friend class SceneObject;
  SceneObject* owner_ = nullptr;
};

}  // namespace engine
