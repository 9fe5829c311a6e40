// The "Splash" scene: the maker's splash image; after 7 s it opens the main menu.
#include "game/flow/Splash.h"
#include "scenes/AdsKit.h"
#include "scenes/SceneBuilders.h"
#include "scenes/SceneKit.h"

namespace scenes {

void BuildSplash(engine::Scene& scene) {
  scene.CreateObject("Splash").AddComponent<game::Splash>();
  engine::SceneObject& canvas = MakeCanvas(scene);
  MakeImage(canvas, "SplashImage", engine::Sprite{"splash"});
  AddAdsObjects(scene, {.consent = true});
}

}  // namespace scenes
