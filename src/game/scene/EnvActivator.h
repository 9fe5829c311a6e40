#pragma once
// Switches an environment root on when it starts; nothing switches it off.
//
// Choice: with no Env set (or Env gone) it logs one warning and does nothing.

#include "engine/core/Handle.h"
#include "engine/scene/SceneBehaviour.h"
#include "engine/scene/SceneObject.h"

namespace game {

class EnvActivator : public engine::SceneBehaviour {
 public:
  engine::Handle<engine::SceneObject> Env;  // set by the scene

  void Start() override;
};

}  // namespace game
