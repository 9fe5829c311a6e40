/*
 * Builds the hidden loading panel: the widgets and the sound are made first, then handed to the
 * game::Loading component on the same panel, which works through these references.
 */
#include "scenes/LoadingPanel.h"

#include "game/flow/Loading.h"
#include "scenes/SceneKit.h"

namespace scenes {

engine::SceneObject& BuildLoadingPanel(engine::SceneObject& canvas) {
  engine::SceneObject& panel = MakeFullScreenPanel(canvas, "LoadingPanel", false);
  engine::Image& title = MakeImage(panel, "Title", engine::Sprite{"loading_title"});
  engine::Text& counter = MakeText(panel, "Counter");
  engine::Text& tip = MakeText(panel, "Tip");
  engine::AudioSource& sound = MakeAudio(panel, "LoadingSound", "loading_loop", 5.0, false, true);

  game::Loading& loading = panel.AddComponent<game::Loading>();
  loading.titleImg = title;
  loading.loadingText = counter;
  loading.tipTextComponent = tip;
  loading.loadingSound = sound;
  // The Tip text is created without words, and this list is the stock the component has for it.
  loading.tips = {
      "Tip: fill up at a fuel station before the tank runs dry.",
      "Tip: finish missions to earn cash for new cars.",
      "Tip: repair your car before the damage gets too high.",
  };
  return panel;
}

}  // namespace scenes
