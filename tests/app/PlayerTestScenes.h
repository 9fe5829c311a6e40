/*
 * Registers three small scenes and runs a script on them within the test's own process.
 * RegisterTestScenes builds the objects and fills the handles of the two behaviours; RunTestScript
 * passes it to the player through PlayerOptions and returns the status with everything printed.
 * The functions are inline because more than one test source includes this header. Object names,
 * start texts and log messages appear literally in the expected output of those tests, so a change
 * here has to be made there too.
 */
#pragma once
// Small scenes of our own for the player's tests, so that they do not depend on the game's.
//
//   "Menu":   Logic (MenuLogic), Canvas/{Status "Ready", GoButton, LockedButton (not
//             interactable), Panel (hidden)/CloseButton, Volume slider, QuitButton, NextButton}
//   "Second": Canvas/Status "Second"
//   "Ticker": a text that shows the frame number every frame, at time scale 0

#include "app/PlayerOptions.h"
#include "app/Player.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneBehaviour.h"
#include "scenes/SceneKit.h"

#include <sstream>
#include <string>

namespace app::testing {

// The buttons and the slider of "Menu" call these methods. The handles are set while the scene is
// built and are looked up on each use, so a target that is gone is skipped.
class MenuLogic : public engine::SceneBehaviour {
 public:
  void Go() {
    if (auto* s = status.Get()) s->SetValue("Go!");
    // Adds to the stored count, so one tap in a fresh store gives 1, which the preference test
    // expects as an int.
    engine::Preferences().SetInt("Taps", engine::Preferences().GetInt("Taps") + 1);
    engine::Preferences().SetString("Name", "Player One");
    engine::Log::Info("Go pressed");
    if (auto* p = panel.Get()) p->SetActive(true);
    if (auto* b = locked.Get()) b->SetInteractable(true);
  }
  void SetVolume(float volume) { engine::Preferences().SetFloat("Volume", volume); }
  void Quit() { engine::Application::Quit(); }
  void Next() { engine::SceneLoader::Load("Second"); }

  engine::Handle<engine::Text> status;
  engine::Handle<engine::SceneObject> panel;
  engine::Handle<engine::Button> locked;
};

class TickerLogic : public engine::SceneBehaviour {
 public:
  // With the scale at zero game time stands still while frames go on, so waits and time stamps can
  // be tested against each other.
  void Start() override { engine::GameTime::SetScale(0); }
  void OnFrame() override {
    // The count is 0 on the first frame, so after n frames the text shows n - 1.
    if (auto* t = counter.Get()) t->SetValue(std::to_string(engine::GameTime::FrameCount()));
  }
  engine::Handle<engine::Text> counter;
};

inline void RegisterTestScenes(engine::Engine& engine) {
  engine.RegisterScene("Menu", [](engine::Scene& scene) {
    MenuLogic& logic = scene.CreateObject("Logic").AddComponent<MenuLogic>();
    engine::SceneObject& canvas = scenes::MakeCanvas(scene);
    logic.status = scenes::MakeText(canvas, "Status", "Ready");
    scenes::OnClick(scenes::MakeButton(canvas, "GoButton", "GO"), logic, &MenuLogic::Go);
    engine::Button& locked = scenes::MakeButton(canvas, "LockedButton", "LOCKED");
    // Starts locked so that Go() makes a real change, which the player then reports as
    // "interactable".
    locked.SetInteractable(false);
    logic.locked = locked;
    engine::SceneObject& panel = scenes::MakePanel(canvas, "Panel", false);
    // The button sits inside the panel it hides, so it can be reached only after Go() has shown
    // the panel.
    scenes::OnClickSetActive(scenes::MakeButton(panel, "CloseButton", "CLOSE"), panel, false);
    logic.panel = panel;
    // Runs from 0 to 1 and starts at 1; each change is passed to SetVolume, which stores it as a
    // float.
    scenes::MakeSlider(canvas, "Volume", 0, 1, 1)
        .OnValueChanged.AddSceneListener(engine::Handle<MenuLogic>(&logic), &MenuLogic::SetVolume);
    scenes::OnClick(scenes::MakeButton(canvas, "QuitButton", "QUIT"), logic, &MenuLogic::Quit);
    scenes::OnClick(scenes::MakeButton(canvas, "NextButton", "NEXT"), logic, &MenuLogic::Next);
  });
  engine.RegisterScene("Second", [](engine::Scene& scene) {
    scenes::MakeText(scenes::MakeCanvas(scene), "Status", "Second");
  });
  engine.RegisterScene("Ticker", [](engine::Scene& scene) {
    TickerLogic& logic = scene.CreateObject("Ticker").AddComponent<TickerLogic>();
    logic.counter = scenes::MakeText(scenes::MakeCanvas(scene), "Counter");
  });
}

// The status is 0 when all went well, 1 when an expectation failed and 2 after a script error.
struct ScriptRun {
  int status;
  std::string output;
};

// Runs a script in-process on the test scenes, with a store in memory.
inline ScriptRun RunTestScript(const std::string& script, const std::string& first_scene = "Menu",
                               bool quiet = false) {
  PlayerOptions options;
  options.register_scenes = RegisterTestScenes;
  options.first_scene = first_scene;
  options.quiet = quiet;
  std::istringstream in(script);
  std::ostringstream out;
  // Runs the whole script before returning, so the output is complete when it is read below.
  const int status = RunScript(options, in, out);
  return {status, out.str()};
}

}  // namespace app::testing
