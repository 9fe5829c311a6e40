/*
 * Tests that a touch reaches only what lies uncovered on the screen. The scene has controls
 * beneath a full-screen dialog and can also show an engine overlay; a script opens and closes
 * these while it taps, slides and presses. The results are read from the printed text: refused
 * commands as script errors, marks in the screen listing, and log lines from a pad that records
 * raw presses.
 */
#include "app/Player.h"
#include "app/PlayerOptions.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneBehaviour.h"
#include "scenes/SceneKit.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace app::testing {
namespace {

// Used on two objects: on Logic for the ad button, and on Pad, where it logs the presses that get
// through.
class DialogLogic : public engine::SceneBehaviour {
 public:
  // Nothing in this scene takes the overlay away again, so it covers the buttons until the end of
  // the script.
  void ShowAd() { engine::Engine::Current().Overlays().Show("the test ad"); }
  void OnPointerDown(const engine::PointerEvent&) override { engine::Log::Info("pad pressed"); }
};

// "Dialogs": Logic, Canvas/{OpenButton, AdButton, Volume slider, Pad (a rect at 0,0 100x100
// whose behaviour logs presses), Dialog (full screen, hidden)/CloseButton}.
void RegisterDialogScene(engine::Engine& engine) {
  engine.RegisterScene("Dialogs", [](engine::Scene& scene) {
    DialogLogic& logic = scene.CreateObject("Logic").AddComponent<DialogLogic>();
    engine::SceneObject& canvas = scenes::MakeCanvas(scene);
    engine::Button& open = scenes::MakeButton(canvas, "OpenButton", "OPEN");
    scenes::OnClick(scenes::MakeButton(canvas, "AdButton", "AD"), logic, &DialogLogic::ShowAd);
    scenes::MakeSlider(canvas, "Volume");
    engine::SceneObject& pad = canvas.CreateChild("Pad");
    // Contains the point 50,50 that the script presses.
    pad.AddComponent<engine::ScreenRect>(0.0f, 0.0f, 100.0f, 100.0f);
    pad.AddComponent<DialogLogic>();
    engine::SceneObject& dialog = scenes::MakeFullScreenPanel(canvas, "Dialog", false);
    scenes::OnClickSetActive(open, dialog, true);
    scenes::OnClickSetActive(scenes::MakeButton(dialog, "CloseButton", "CLOSE"), dialog, false);
  });
}

// The status is dropped because the test reads the error count from the last line of the output.
std::string RunDialogs(const std::string& script) {
  PlayerOptions options;
  options.register_scenes = RegisterDialogScene;
  options.first_scene = "Dialogs";
  std::istringstream in(script);
  std::ostringstream out;
  RunScript(options, in, out);
  return out.str();
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  // Starts each search one character after the last match, so overlapping matches count too.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(TouchCommandsTest, WhatIsCoveredCannotBeTouchedAndTheScreenSaysSo) {
  const std::string out = RunDialogs(
      "pointer press 50 50\n"
      "pointer release 50 50\n"
      "tap OpenButton\n"
      "tap OpenButton\n"
      "slide Volume 0.5\n"
      "pointer press 50 50\n"
      "pointer release 50 50\n"
      "screen\n"
      "tap CloseButton\n"
      "slide Volume 0.5\n"
      "tap AdButton\n"
      "tap OpenButton\n");
  for (const char* line : {
           "error line 4: cannot tap Canvas/OpenButton: covered by Canvas/Dialog\n",
           "error line 5: cannot slide Canvas/Volume: covered by Canvas/Dialog\n",
           "OpenButton: button (covered)\n",
           "Volume: slider 1 (0 to 1) (covered)\n",
           "CloseButton: button\n",
           "error line 12: cannot tap Canvas/OpenButton: covered by the test ad\n",
           "done: 0 expectations passed, 0 failed, 3 script errors",
       }) {
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  }
  // The pad beneath the dialog got only the press made before the dialog opened.
  EXPECT_EQ(Count(out, "info: pad pressed"), 1) << out;
}

}  // namespace
}  // namespace app::testing
