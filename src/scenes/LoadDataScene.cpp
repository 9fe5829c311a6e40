// The "LoadData" scene, the one the application opens first: the first-run initialiser
// (so a completed level stays completed until the application starts again), the boot
// behaviour that moves on to the splash, and a hidden panel with try-again and quit.
#include "game/flow/LoadData.h"
#include "game/state/GameFirstInitialize.h"
#include "scenes/AdsKit.h"
#include "scenes/SceneBuilders.h"
#include "scenes/SceneKit.h"

namespace scenes {

void BuildLoadData(engine::Scene& scene) {
  scene.CreateObject("GameFirstInitialize").AddComponent<game::GameFirstInitialize>();
  game::LoadData& loadData = scene.CreateObject("LoadData").AddComponent<game::LoadData>();

  engine::SceneObject& canvas = MakeCanvas(scene);
  MakeImage(canvas, "Background", engine::Sprite{"boot_background"});
  MakeText(canvas, "LoadingText", "Loading...");

  engine::SceneObject& panel = MakeFullScreenPanel(canvas, "TryAgainPanel", false);
  MakeText(panel, "Message", "Something went wrong.");
  OnClick(MakeButton(panel, "TryAgainButton", "TRY AGAIN"), loadData, &game::LoadData::TryAgain);
  OnClick(MakeButton(panel, "QuitButton", "QUIT"), loadData, &game::LoadData::QuitYes);
  AddAdsObjects(scene);
}

}  // namespace scenes
