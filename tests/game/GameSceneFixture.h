#pragma once
// A game scene driven by a test as a person holding the phone would: the scene entered at
// normal time, frames stepped through the engine, what shows read, and buttons tapped only
// where a finger can reach them. A tap refuses a hidden or locked button, one whose panel
// takes no input, one that something drawn above it covers, and any while the application
// is in the background, the same refusals the player's `tap` makes; so a test cannot tap
// through a panel a person cannot.
//
// "Shown" comes in two kinds, named apart: ShownSelf is the object's own active flag (what a
// behaviour switched), ShownInHierarchy whether it is on screen (it and every parent active).

#include "engine/core/Engine.h"
#include "engine/core/ProcessWideReset.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/TouchTargets.h"
#include "engine/ui/Widgets.h"
#include "platform/device/SimulatedDevice.h"
#include "scenes/SceneCatalog.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace game::testing {

// Whether the scene catalogue's game scenes are registered, or the test registers its own.
enum class Scenes { Game, Own };

class GameScene {
 public:
  // Starts and ends as a new process would: no process-wide state left from another test.
  explicit GameScene(double fps = 60.0, Scenes scenes = Scenes::Game)
      : engine_(engine::Engine::Settings{.frame_seconds = 1.0 / fps}) {
    engine::ProcessWideReset::NewProcess();
    if (scenes == Scenes::Game) scenes::RegisterGameScenes(engine_);
  }
  ~GameScene() {
    engine::ProcessWideReset::NewProcess();
    engine::GameTime::SetScale(1.0f);
  }
  GameScene(const GameScene&) = delete;
  GameScene& operator=(const GameScene&) = delete;

  // The scenes' remote-configuration managers fetch a configuration that switches no ad on,
  // so no full-screen ad holds the game paused behind it: the game's own steps, ads idle.
  void ServeNoAds() {
    platform::SimulatedDevice::Of(engine_).Cloud().Settings().server = platform::RemoteConfigValues{};
  }

  // Loads the scene at normal time; its start steps run in the next frame.
  void Load(const std::string& scene) {
    engine::GameTime::SetScale(1.0f);
    if (!engine_.LoadSceneNow(scene)) throw std::runtime_error("no scene " + scene);
  }
  // Loads the scene and runs its first frame.
  void Enter(const std::string& scene) {
    Load(scene);
    engine_.Step();
  }
  void Wait(double seconds) { engine_.StepSeconds(seconds); }

  engine::SceneObject& At(const std::string& path) {
    engine::SceneObject* object = engine_.ActiveScene()->FindPath(path);
    if (!object) throw std::runtime_error("no object at " + path);
    return *object;
  }
  bool ShownSelf(const std::string& path) { return At(path).ActiveSelf(); }
  bool ShownInHierarchy(const std::string& path) { return At(path).ActiveInHierarchy(); }
  std::string TextOf(const std::string& path) { return At(path).GetComponent<engine::Text>()->Value(); }
  engine::Button& ButtonAt(const std::string& path) {
    engine::Button* button = At(path).GetComponent<engine::Button>();
    if (!button) throw std::runtime_error("no button at " + path);
    return *button;
  }

  // Why a person could not tap the button now; empty when they could.
  std::string WhyUntappable(const std::string& path) {
    engine::Button& button = ButtonAt(path);
    if (std::string why = button.WhyNotPressable(); !why.empty()) return why;
    const engine::TouchHit cover = engine::CoveringTarget(engine_, button.Owner());
    if (cover.object) return "covered by " + cover.object->Path();
    if (!cover.overlay.empty()) return "covered by " + cover.overlay;
    if (engine_.Away()) return "the application is paused (in the background)";
    return {};
  }
  // Taps the button as a finger would, between frames; a tap a person could not make fails
  // the test and does nothing. True when the tap was made.
  bool Tap(const std::string& path) {
    const std::string why = WhyUntappable(path);
    EXPECT_EQ(why, "") << "cannot tap " << path;
    if (!why.empty()) return false;
    return ButtonAt(path).Tap().empty();
  }
  // Steps frames (at most `seconds`) until a person could tap the button; true when they can.
  bool WaitUntilTappable(const std::string& path, double seconds = 20.0) {
    for (long long frames = engine_.FramesFor(seconds); frames > 0 && !WhyUntappable(path).empty(); --frames) {
      engine_.Step();
    }
    return WhyUntappable(path).empty();
  }
  // The long drive opens on its info panel, which covers the screen until its OK is tapped:
  // the text read through and OK tapped, as a person does before anything else. Nothing
  // when no info panel shows.
  void CloseInfoPanel() {
    const std::string ok = "Canvas/InfoPanel/InfoOkButton";
    const engine::SceneObject* panel = engine_.ActiveScene()->FindPath("Canvas/InfoPanel");
    if (!panel || !panel->ActiveInHierarchy()) return;
    EXPECT_TRUE(WaitUntilTappable(ok)) << WhyUntappable(ok);
    Tap(ok);
    engine_.Step();
  }

  engine::Engine engine_;
};

// The fixture form, for TEST_F.
class GameSceneTest : public ::testing::Test, public GameScene {
 protected:
  explicit GameSceneTest(double fps = 60.0, Scenes scenes = Scenes::Game) : GameScene(fps, scenes) {}
};

}  // namespace game::testing
