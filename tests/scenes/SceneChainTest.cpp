/*
 * Plays through the scenes by stepping the engine and tapping buttons found by path, and checks
 * how much game time passes between loads. A listener added in the fixture's constructor appends
 * the name and time of each load to a list that the waiting helper reads. The helper counts only
 * loads recorded after it was called, so a test first starts or taps what leads to a scene and
 * then waits for it, with no steps in between that could already bring the load.
 */
#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Widgets.h"
#include "game/flow/Links.h"
#include "scenes/SceneCatalog.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace scenes {
namespace {

// The timing checks allow one and a half of these, 0.025 s, because a wait can end only on a frame
// and so may overshoot its length by part of one.
constexpr double kFrame = 1.0 / 60.0;

// The game's own scenes, from the first one, with the time at which each scene loaded.
class SceneChainTest : public ::testing::Test {
 protected:
  SceneChainTest() {
    RegisterGameScenes(engine_);
    engine_.SceneLoaded().Add([this](const engine::SceneLoadedEvent& e) {
      loads_.emplace_back(e.scene_name, engine::GameTime::Now());
    });
  }
  // Steps until `scene` loads (at most `limit` seconds); returns the scaled time it loaded at.
  double RunUntilLoaded(const std::string& scene, double limit = 20) {
    // Earlier loads are left out, so a scene that was visited before, such as the main menu, has
    // to load again to count.
    const size_t before = loads_.size();
    for (int frames = 0; frames < static_cast<int>(limit / kFrame); ++frames) {
      engine_.Step();
      // Scenes passed on the way are ignored, and a step that loads several is still searched in
      // full. The result is the time noted by the listener, not the time after the step.
      for (size_t i = before; i < loads_.size(); ++i) {
        if (loads_[i].first == scene) return loads_[i].second;
      }
    }
    // This marks the test failed without ending it; the -1 returned next then fails the caller's
    // time check as well.
    ADD_FAILURE() << scene << " did not load";
    return -1;
  }
  // The object belongs to the scene active at the time of the call, so look it up again after a
  // load. The check is not a fatal one because those need a function returning void.
  engine::SceneObject& Object(const std::string& path) {
    engine::SceneObject* object = engine_.ActiveScene()->FindPath(path);
    EXPECT_NE(object, nullptr) << path;
    return *object;
  }
  // Passes on the button's own result; tests that depend on the tap assert that it is empty before
  // they go on.
  std::string Tap(const std::string& path) { return Object(path).GetComponent<engine::Button>()->Tap(); }
  std::string TextOf(const std::string& path) { return Object(path).GetComponent<engine::Text>()->Value(); }
  engine::AudioSource& AudioOn(const std::string& path) { return *Object(path).GetComponent<engine::AudioSource>(); }
  // From the first scene to the running main menu.
  double Boot() {
    engine_.LoadSceneNow(kFirstScene);
    const double at = RunUntilLoaded("MainMenu");
    // Gives the loaded menu one frame to run before a test reads or taps it. The time returned is
    // still that of the load.
    engine_.StepFrames(1);
    return at;
  }

  // The test framework builds a new fixture for each test, so the engine is fresh and the list of
  // loads starts empty.
  engine::Engine engine_;
  std::vector<std::pair<std::string, double>> loads_;
};

TEST_F(SceneChainTest, ColdStartReachesTheMenuAfterTwoAndAHalfPlusSevenSeconds) {
  engine_.LoadSceneNow(kFirstScene);
  EXPECT_EQ(engine::Preferences().GetInt("FirstRun"), 3);
  // Both times are absolute, with no start subtracted, so the clock must stand at zero when the
  // test begins: 2.5 for the splash, then 2.5 + 7 = 9.5 for the menu.
  EXPECT_NEAR(RunUntilLoaded("Splash"), 2.5, kFrame * 1.5);
  EXPECT_NEAR(RunUntilLoaded("MainMenu"), 9.5, kFrame * 1.5);
  engine_.StepFrames(1);
  EXPECT_EQ(TextOf("Canvas/CashText"), "5000");
  EXPECT_TRUE(AudioOn("MainMenuManager").IsPlaying());
  // The menu's title cycles its colour too.
  const engine::Color first = Object("Canvas/Title").GetComponent<engine::Image>()->GetColor();
  engine_.StepSeconds(0.1);
  const engine::Color next = Object("Canvas/Title").GetComponent<engine::Image>()->GetColor();
  EXPECT_FALSE(first == next);
  EXPECT_EQ(next.a, 1.0f);
}

TEST_F(SceneChainTest, WaitsStandStillAtTimeScaleZero) {
  engine_.LoadSceneNow(kFirstScene);
  engine::GameTime::SetScale(0);
  // Twice the boot wait is stepped through, yet the scene must not change. At scale 1 the splash
  // still loads at 2.5, because the halted stretch added nothing to the scaled clock.
  engine_.StepSeconds(5);
  EXPECT_EQ(engine_.ActiveSceneName(), "LoadData");
  engine::GameTime::SetScale(1);
  EXPECT_NEAR(RunUntilLoaded("Splash"), 2.5, kFrame * 1.5);
}

TEST_F(SceneChainTest, PlayStopsTheMusicShowsTheLoadingPanelAndOpensModeSelectionSevenSecondsLater) {
  Boot();
  EXPECT_FALSE(Object("Canvas/LoadingPanel").ActiveSelf());
  ASSERT_EQ(Tap("Canvas/PlayButton"), "");
  // Taken before any further step, so the seven seconds are measured from the tap itself.
  const double tapped = engine::GameTime::Now();
  EXPECT_FALSE(AudioOn("MainMenuManager").IsPlaying());
  EXPECT_TRUE(Object("Canvas/LoadingPanel").ActiveSelf());
  engine_.StepFrames(1);
  EXPECT_EQ(TextOf("Canvas/LoadingPanel/Counter"), "1 %");
  EXPECT_NEAR(RunUntilLoaded("ModeSelection") - tapped, 7.0, kFrame * 1.5);
  engine_.StepFrames(1);
  EXPECT_EQ(TextOf("Canvas/CashText"), "5000");
  EXPECT_TRUE(AudioOn("ModeSelection").IsPlaying());
}

TEST_F(SceneChainTest, EachModeSelectionButtonLeavesAfterSevenSeconds) {
  const std::vector<std::pair<std::string, std::string>> ways = {
      {"Canvas/OpenWorldButton", "OpenWorld"},
      {"Canvas/LongDriveButton", "DesertDrive"},
      {"Canvas/HomeButton", "MainMenu"},
  };
  for (const auto& [button, scene] : ways) {
    // The previous round ended in another scene, so mode selection is loaded afresh. The engine
    // and its clock carry on between rounds, which is why the times are compared as differences.
    engine_.LoadSceneNow("ModeSelection");
    engine_.StepFrames(1);
    ASSERT_EQ(Tap(button), "") << button;
    const double tapped = engine::GameTime::Now();
    EXPECT_FALSE(AudioOn("ModeSelection").IsPlaying()) << button;
    EXPECT_TRUE(Object("Canvas/LoadingPanel").ActiveSelf()) << button;
    EXPECT_NEAR(RunUntilLoaded(scene) - tapped, 7.0, kFrame * 1.5) << button;
  }
}

TEST_F(SceneChainTest, QuitDialogAndLinks) {
  Boot();
  Tap("Canvas/QuitButton");
  EXPECT_TRUE(Object("Canvas/QuitPanel").ActiveSelf());
  Tap("Canvas/QuitPanel/CancelButton");
  EXPECT_FALSE(Object("Canvas/QuitPanel").ActiveSelf());
  EXPECT_FALSE(engine_.App().QuitRequested());

  Tap("Canvas/RateUsButton");
  Tap("Canvas/MoreGamesButton");
  Tap("Canvas/PrivacyPolicyButton");
  Tap("Canvas/OurGamesButton");
  const std::vector<std::string> expected = {
      std::string(game::links::kStorePagePrefix) + engine_.App().Identifier(),
      std::string(game::links::kDeveloperPage), std::string(game::links::kPrivacyPolicy),
      std::string(game::links::kDeveloperPage)};
  // The whole list is compared, so order and number matter: the links appear as tapped, and the
  // developer page comes twice because two buttons open it.
  EXPECT_EQ(engine_.App().OpenedUrls(), expected);

  Tap("Canvas/QuitButton");
  Tap("Canvas/QuitPanel/YesButton");
  EXPECT_TRUE(engine_.App().QuitRequested());
}

TEST_F(SceneChainTest, TryAgainReloadsTheBootSceneAndClearsLevelsAgain) {
  engine_.LoadSceneNow(kFirstScene);
  engine_.StepFrames(1);
  // Plants a finished level that the boot scene's second load has to clear.
  engine::Preferences().SetInt("Level4Complete", 1);
  Object("Canvas/TryAgainPanel").SetActive(true);
  Tap("Canvas/TryAgainPanel/TryAgainButton");
  engine_.StepFrames(1);
  EXPECT_EQ(loads_.back().first, "LoadData");
  EXPECT_EQ(engine::Preferences().GetInt("Level4Complete"), 0);
  // The boot wait starts over with the reloaded scene.
  const double reloaded = loads_.back().second;
  // Measured from the reload, since the first load had already used up part of its own wait.
  EXPECT_NEAR(RunUntilLoaded("Splash") - reloaded, 2.5, kFrame * 1.5);
}

}  // namespace
}  // namespace scenes
