// The "OpenWorld" scene: the open-world manager with its sounds, the on-foot player, the two
// cameras (no car is followed until the player gets into one) and the canvas with the HUD,
// the panels and the loading panel (last, so it covers all).
#include "game/modes/GMOpenWorld.h"
#include "scenes/GameModeScene.h"
#include "scenes/LoadingPanel.h"
#include "scenes/SceneBuilders.h"

namespace scenes {

void BuildOpenWorld(engine::Scene& scene) {
  game::GMOpenWorld& manager = scene.CreateObject("GMOpenWorld").AddComponent<game::GMOpenWorld>();
  BuildManagerSounds(manager);
  BuildPlayer(scene, manager, glm::vec3(0.0f));
  BuildCameras(scene, manager);

  engine::SceneObject& canvas =
      BuildGameModeCanvas(scene, manager, HudLayout{.safety_period_button = true, .safety_buttons_shown = false});
  manager.loading = BuildLoadingPanel(canvas);
}

}  // namespace scenes
