/*
 * Sets the Env object active in Start, or logs a warning when the handle gives none.
 */
#include "game/scene/EnvActivator.h"

#include "engine/log/Log.h"

namespace game {

void EnvActivator::Start() {
  if (engine::SceneObject* env = Env.Get()) {
    env->SetActive(true);
  } else {
    engine::Log::Warning("EnvActivator on {} has no environment root to switch on", Owner().Path());
  }
}

}  // namespace game
