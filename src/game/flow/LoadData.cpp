/*
 * Start passes the scene name to LoadScene, which leaves the wait and the load to the shared
 * LoadSceneAfter routine; the method table offers that same routine by name.
 */
#include "game/flow/LoadData.h"

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "game/flow/SceneTransitions.h"

namespace game {

namespace {
constexpr double kBootSeconds = 2.5;
}  // namespace

void LoadData::Start() { StartRoutine(LoadScene("Splash"), "LoadScene"); }

void LoadData::TryAgain() { engine::SceneLoader::Load("LoadData"); }

void LoadData::QuitYes() { engine::Application::Quit(); }

engine::TimedRoutine LoadData::LoadScene(std::string sceneName) {
  return LoadSceneAfter(kBootSeconds, std::move(sceneName));
}

const engine::MethodTable& LoadData::ExposedMethods() const {
  // Built on the first call and then shared by all instances, because the static belongs to the
  // function.
  static const engine::MethodTable table =
      engine::MethodTable(&SceneBehaviour::BaseMethods()).Routine("LoadScene", &LoadData::LoadScene);
  return table;
}

}  // namespace game
