// The "ModeSelection" scene: the screen's behaviour with its music, the cash text, the
// open-world, long-drive and home buttons, and the loading panel (last, so it covers all).
#include "game/flow/ModeSelection.h"
#include "scenes/AdsKit.h"
#include "scenes/LoadingPanel.h"
#include "scenes/SceneBuilders.h"
#include "scenes/SceneKit.h"

namespace scenes {

void BuildModeSelection(engine::Scene& scene) {
  engine::SceneObject& screenObject = scene.CreateObject("ModeSelection");
  game::ModeSelection& screen = screenObject.AddComponent<game::ModeSelection>();
  screenObject.AddComponent<engine::AudioSource>(engine::AudioClip{"mode_music", 80.0}, true, true);

  engine::SceneObject& canvas = MakeCanvas(scene);
  MakeText(canvas, "Heading", "SELECT MODE");
  engine::Text& cash = MakeText(canvas, "CashText");
  screen.cashText = cash;

  OnClick(MakeButton(canvas, "OpenWorldButton", "OPEN WORLD"), screen, &game::ModeSelection::Play);
  OnClick(MakeButton(canvas, "LongDriveButton", "LONG DRIVE"), screen, &game::ModeSelection::LongDrivePlay);
  OnClick(MakeButton(canvas, "HomeButton", "HOME"), screen, &game::ModeSelection::Home);

  screen.loading = BuildLoadingPanel(canvas);
  AddAdsObjects(scene);
}

}  // namespace scenes
