/*
 * Start launches LoadScene with the menu's name, and LoadScene adds only the duration before
 * handing over to LoadSceneAfter.
 */
#include "game/flow/Splash.h"

#include "engine/core/Engine.h"
#include "game/flow/SceneTransitions.h"

namespace game {

namespace {
constexpr double kSplashSeconds = 7.0;
}  // namespace

void Splash::Start() { StartRoutine(LoadScene("MainMenu"), "LoadScene"); }

engine::TimedRoutine Splash::LoadScene(std::string sceneName) {
  return LoadSceneAfter(kSplashSeconds, std::move(sceneName));
}

const engine::MethodTable& Splash::ExposedMethods() const {
  // Extends the base behaviour's table and is built once, on the first call.
  static const engine::MethodTable table =
      engine::MethodTable(&SceneBehaviour::BaseMethods()).Routine("LoadScene", &Splash::LoadScene);
  return table;
}

}  // namespace game
