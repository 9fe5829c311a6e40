#pragma once
// Something attached to a scene object: a behaviour, a UI widget, an audio source.
// The object owns its components; a component's owner outlives it.

#include "engine/core/Handle.h"

namespace engine {

class SceneObject;

class Component : public EngineObject {
 public:
  SceneObject& Owner() const { return *owner_; }

 private:
  friend class SceneObject;
  SceneObject* owner_ = nullptr;
};

}  // namespace engine
