// The two game-mode managers in their real scenes: start steps, cash and rewards, pause and
// the ways out of the scene, the end sequences and the long drive's progress and spots.
#include "ads/gate/Ads_SDK_Manage.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/FindInScene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Widgets.h"
#include "game/GameSceneFixture.h"
#include "game/modes/GMLongDrive.h"
#include "game/modes/GMOpenWorld.h"
#include "platform/vehicle/VehicleSettings.h"
#include "scenes/SceneCatalog.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace game {
namespace {

using platform::MobileControlMode;
using platform::VehicleSettings;

// Plays the two driving scenes through their real managers: a test writes preferences, enters a
// scene, acts through button taps, direct calls or named messages, steps time forward and then
// reads panels, time scale, volume, cash and scene loads. The order of these steps matters,
// because a preference written before entry feeds the scene's start steps, while one written after
// entry can only reach what runs later. Delays are checked from both sides, with one look shortly
// before the expected moment and one shortly after. Most tests loop over a table of cases and
// enter the scene again for each, so that panels and managers start afresh.
const std::string kPause = "Canvas/PauseButton";
const std::string kPausePanel = "Canvas/PausePanel";
const std::string kResume = "Canvas/PausePanel/ResumeButton";
const std::string kPauseHome = "Canvas/PausePanel/PauseHomeButton";
const std::string kPauseRestart = "Canvas/PausePanel/PauseRestartButton";
const std::string kWastedPanel = "Canvas/WastedPanel";

class GameModeTest : public testing::GameSceneTest {
 protected:
  GameModeTest() {
    ServeNoAds();
    // Entering a scene is a load too, so the tests that compare loads_ clear it after Enter;
    // otherwise their own entry would stand in the list.
    engine_.SceneLoaded().Add([this](const engine::SceneLoadedEvent& e) { loads_.push_back(e.scene_name); });
  }

  // Looked up on every call, so it follows a change of scene. The result is dereferenced
  // unchecked: call it only while a scene with a manager is loaded.
  GameModeManager& Manager() { return *engine::FindInScene::First<GameModeManager>(); }
  GMLongDrive& LongDrive() { return *engine::FindInScene::First<GMLongDrive>(); }
  engine::PreferenceStore& Prefs() { return engine_.Preferences(); }
  float Scale() { return engine::GameTime::Scale(); }
  float Volume() { return engine::MasterVolume::Get(); }
  std::string Scene() { return std::string(engine_.ActiveSceneName()); }

  std::vector<std::string> loads_;
};

TEST_F(GameModeTest, StartStepsShowTheHudCashControlsAndQuality) {
  struct Case {
    std::string scene;
    bool shows_safety_buttons;
  };
  for (const Case& c : {Case{"OpenWorld", true}, Case{"DesertDrive", false}}) {
    SCOPED_TRACE(c.scene);
    // The three preferences must be in place before Load, since the start steps read them.
    Prefs().SetInt("Cash", 1234);
    Prefs().SetInt("Controller", 1);
    Prefs().SetInt("Quality", 4);
    Load(c.scene);
    // Hidden between the load and the first frame, so that finding the buttons shown later proves
    // a start step turned them on. In DesertDrive they have to stay hidden.
    At("Canvas/SafetyButtons").SetActive(false);
    engine_.Step();

    for (const char* path : {"Canvas/MiniMap", "Canvas/MiniMapBg", "Canvas/PauseButton", "Canvas/CashBg"}) {
      EXPECT_TRUE(ShownSelf(path)) << path;
    }
    EXPECT_EQ(ShownSelf("Canvas/SafetyButtons"), c.shows_safety_buttons);
    EXPECT_EQ(TextOf("Canvas/CashBg/CashText"), "1234");
    // Controller 1 is the steering wheel: the mark moves to that button, and the vehicle settings
    // must agree with what the panel shows.
    EXPECT_FALSE(ShownSelf("Canvas/PausePanel/ControllerButtons/TouchButton/Mark"));
    EXPECT_TRUE(ShownSelf("Canvas/PausePanel/ControllerButtons/SteeringWheelButton/Mark"));
    EXPECT_EQ(VehicleSettings::Mode(), MobileControlMode::SteeringWheel);
    EXPECT_EQ(engine::QualityLevel::Get(), 4);
    EXPECT_TRUE(engine_.App().QualityExpensiveChangesApplied());
    EXPECT_EQ(Scale(), 1.0f);

    // Only the loaded mode's Instance names a live manager.
    const bool open_world = c.scene == "OpenWorld";
    EXPECT_EQ(static_cast<bool>(GMOpenWorld::Instance), open_world);
    EXPECT_EQ(static_cast<bool>(GMLongDrive::Instance), !open_world);
    // Both branches are cast to the base class because the conditional needs one common type; the
    // address is then compared with the manager found in the scene.
    EXPECT_EQ(open_world ? static_cast<GameModeManager*>(GMOpenWorld::Instance.Get())
                         : static_cast<GameModeManager*>(GMLongDrive::Instance.Get()),
              &Manager());
  }
}

TEST_F(GameModeTest, LongDriveShowsTheSavedActivityOrTheNearestOne) {
  struct Case {
    int saved;
    int shown;
    bool warns;
  };
  // Indices 0 to 3 have an activity. A saved number outside that range goes to the nearer end, so
  // 9 shows 3 and -1 shows 0, with one warning each.
  const std::vector<Case> cases = {{0, 0, false}, {2, 2, false}, {3, 3, false}, {4, 3, true}, {9, 3, true},
                                   {-1, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    // Created before Enter because the warning comes while the scene starts, and anew for each
    // case so that counts do not add up.
    engine::CapturingLogSink log;
    Prefs().SetInt("LongDrivePref", c.saved);
    Enter("DesertDrive");
    engine::SceneObject& activities = At("Activities");
    for (int i = 0; i < activities.ChildCount(); ++i) EXPECT_EQ(activities.Child(i)->ActiveSelf(), i == c.shown) << i;
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warns ? 1 : 0);
  }
}

TEST_F(GameModeTest, WinShowsThePanelAfterItsTimeAndAppliesOnlyEndValuesOfSound) {
  struct Case {
    float sound;
    float expected_volume;
  };
  // Differs from every sound value in the table, so a volume left alone can be told from one that
  // was applied: with 0.5 saved it stays at 0.3.
  constexpr float kVolumeBefore = 0.3f;
  for (const Case& c : {Case{0.5f, kVolumeBefore}, Case{0.0f, 0.0f}, Case{1.0f, 1.0f}}) {
    SCOPED_TRACE(c.sound);
    Enter("OpenWorld");
    Prefs().SetFloat("Sound", c.sound);
    engine::MasterVolume::Set(kVolumeBefore);
    // The timer and the music are switched on first, or their being off after the win would prove
    // nothing.
    At("Canvas/TimerBg").SetActive(true);
    Manager().CarMusicOn();

    Manager().ActivityCompleted(6.0f);
    EXPECT_FALSE(ShownSelf(kPause));
    EXPECT_FALSE(ShownSelf("Canvas/TimerBg"));
    EXPECT_FALSE(Manager().carMusicAudioSource->IsPlaying());
    // The looks fall at 5.95 s and 6.05 s, around the 6 s asked for. The sound value comes after
    // the panel: the volume is still the old one at 6.05 s and settled by 6.2 s.
    Wait(5.95);
    EXPECT_FALSE(ShownSelf("Canvas/WinPanel"));
    Wait(0.1);
    EXPECT_TRUE(ShownSelf("Canvas/WinPanel"));
    EXPECT_EQ(Volume(), kVolumeBefore);
    Wait(0.15);
    EXPECT_EQ(Volume(), c.expected_volume);
    EXPECT_EQ(Scale(), 1.0f);
  }
}

TEST_F(GameModeTest, NextAfterAWinRestoresTimeAndVolumeAndTheButtonClosesThePanel) {
  Enter("DesertDrive");
  CloseInfoPanel();
  Prefs().SetFloat("Sound", 0.4f);
  Manager().ActivityCompleted(0.0f);
  engine_.StepFrames(2);
  ASSERT_TRUE(ShownSelf("Canvas/WinPanel"));
  // A win leaves the time scale at 1, so time and volume are zeroed by hand to make the restoring
  // visible. Unlike the win itself, Next also applies a sound value between the ends, here 0.4.
  engine::GameTime::SetScale(0.0f);
  engine::MasterVolume::Set(0.0f);

  Tap("Canvas/WinPanel/WinNextButton");
  EXPECT_EQ(Scale(), 1.0f);
  EXPECT_EQ(Volume(), 0.4f);
  EXPECT_FALSE(ShownSelf("Canvas/WinPanel"));
  EXPECT_TRUE(ShownSelf(kPause));
}

TEST_F(GameModeTest, RewardsPayByTheLastChosenNumber) {
  struct Case {
    std::optional<int> chosen;  // none: a fresh scene with no choice made
    int payouts;
    int cash;
    bool double_cash_locked;
  };
  // Only reward 2 adds cash here, 500 for each payout: 5000 + 2 * 500 = 6000. The number is chosen
  // once for both payouts, so a choice must outlast the first. Numbers without a reward, 3 and -1,
  // change nothing.
  const std::vector<Case> cases = {
      {std::nullopt, 1, 5000, false},  // reward 0: the level's safety period, no cash
      {3, 1, 5000, false},
      {-1, 1, 5000, false},
      {1, 1, 5000, true},  // the mission cash again, through the scene's score counter
      {2, 2, 6000, false},
  };
  for (const Case& c : cases) {
    // -100 marks the case without a choice in the trace, as -1 is a real case.
    SCOPED_TRACE(c.chosen.value_or(-100));
    Prefs().SetInt("Cash", 5000);
    Enter("OpenWorld");
    // Unlocked beforehand, so a locked button afterwards can only come from the payout.
    Manager().doubleCashButton->SetInteractable(true);
    if (c.chosen) Manager().SetRewardNbr(*c.chosen);
    for (int i = 0; i < c.payouts; ++i) Manager().RewardedAdSucess();
    EXPECT_EQ(Prefs().GetInt("Cash"), c.cash);
    EXPECT_EQ(TextOf("Canvas/CashBg/CashText"), std::to_string(c.cash));
    EXPECT_EQ(Manager().doubleCashButton->Interactable(), !c.double_cash_locked);
  }
}

TEST_F(GameModeTest, AddCashWritesOnceRestartsItsSoundAndRefreshes) {
  Prefs().SetInt("Cash", 5000);
  Enter("OpenWorld");
  engine::AudioSource& sound = *Manager().getRewardSound;
  // The sound is let run past 0.4 s first; a position of 0 after AddCash then shows a restart and
  // not merely a sound that kept playing. No frame is stepped in between, so the comparison can be
  // exact.
  sound.Play();
  Wait(0.5);
  ASSERT_GT(sound.PlaybackSeconds(), 0.4);

  Manager().AddCash(500);
  EXPECT_EQ(Prefs().GetInt("Cash"), 5500);
  EXPECT_EQ(TextOf("Canvas/CashBg/CashText"), "5500");
  EXPECT_TRUE(sound.IsPlaying());
  EXPECT_EQ(sound.PlaybackSeconds(), 0.0);

  // Other behaviours refresh the display by name.
  Prefs().SetInt("Cash", 42);
  engine::NamedMessage(Manager().Owner(), "CashUpdate");
  EXPECT_EQ(TextOf("Canvas/CashBg/CashText"), "42");
}

TEST_F(GameModeTest, PauseFreezesTimeAfterPointThreeSecondsAndResumeRestoresIt) {
  for (const std::string scene : {"OpenWorld", "DesertDrive"}) {
    SCOPED_TRACE(scene);
    Enter(scene);
    CloseInfoPanel();
    Prefs().SetFloat("Sound", 0.6f);
    engine::MasterVolume::Set(0.6f);

    Tap(kPause);
    EXPECT_TRUE(ShownSelf(kPausePanel));
    EXPECT_FALSE(ShownSelf(kPause));
    // The sound is muted at once, while time runs on until the delayed freeze; the looks at 0.25 s
    // and 0.35 s lie on either side of it.
    EXPECT_EQ(Volume(), 0.0f);
    Wait(0.25);
    EXPECT_EQ(Scale(), 1.0f);
    Wait(0.1);
    EXPECT_EQ(Scale(), 0.0f);

    Tap(kResume);
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_FALSE(ShownSelf(kPausePanel));
    EXPECT_TRUE(ShownSelf(kPause));
    EXPECT_EQ(Volume(), 0.6f);
  }
}

TEST_F(GameModeTest, AReturnWithinThePauseFreezeIsNotUndone) {
  struct Case {
    std::string button;
    std::optional<std::string> loads;  // none: the game goes on in the scene
  };
  const std::vector<Case> cases = {
      {kResume, std::nullopt},
      {kPauseHome, "MainMenu"},
      {kPauseRestart, "OpenWorld"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Enter("OpenWorld");
    loads_.clear();
    Tap(kPause);
    // Short of the 0.3 s delay, so the freeze is still pending when the button is tapped. The
    // following 1.0 s passes the moment it would have struck.
    Wait(0.1);
    Tap(c.button);
    Wait(1.0);
    EXPECT_EQ(Scale(), 1.0f);
    if (!c.loads) {
      EXPECT_FALSE(ShownSelf(kPausePanel));
    } else {
      EXPECT_TRUE(ShownSelf("Canvas/LoadingPanel"));
      // Together with the 1.0 s above this makes 7.2 s, just past the 7 s that leaving takes. A
      // restart loads the same scene again, so only the list of loads can show it.
      Wait(6.2);
      EXPECT_EQ(loads_, std::vector<std::string>{*c.loads});
    }
  }
}

TEST_F(GameModeTest, HomeAfterPauseKeepsTheVolumeAndLeavesAfterThreeAndFourSeconds) {
  // With the ads SDK started but no ad controller in the scene the waits are the same.
  for (const bool ads_started : {false, true}) {
    SCOPED_TRACE(ads_started);
    ads::Ads_SDK_Manage::isAdsInitialize = ads_started;
    Enter("OpenWorld");
    Prefs().SetFloat("Sound", 0.8f);
    Tap(kPause);
    // Long enough for the freeze to take hold, so the scale of 1 after the tap is the button's
    // doing.
    Wait(1.0);
    ASSERT_EQ(Scale(), 0.0f);

    Tap(kPauseHome);
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_TRUE(ShownSelf("Canvas/LoadingPanel"));
    // 6.9 s and 7.1 s lie around the 3 + 4 s of leaving. Unlike Resume, Home does not bring the
    // sound back: the volume is still 0 just before the load, although 0.8 is saved.
    Wait(6.9);
    EXPECT_EQ(Scene(), "OpenWorld");
    EXPECT_EQ(Volume(), 0.0f);
    Wait(0.2);
    EXPECT_EQ(Scene(), "MainMenu");
    EXPECT_FALSE(GMOpenWorld::Instance);
    // The main menu applies "Sound" when it starts.
    engine_.StepFrames(2);
    EXPECT_EQ(Volume(), 0.8f);
  }
}

TEST_F(GameModeTest, EndPanelsStopTime) {
  struct Case {
    // A pointer to member lets one loop run both endings, which share the panel and the stop of
    // time but differ in whether the HUD goes.
    void (GameModeManager::*operation)();
    std::string panel;
    bool hides_hud;
  };
  const std::vector<Case> cases = {
      {&GameModeManager::ActivityFailed, "Canvas/LosePanel", true},
      {&GameModeManager::PlayerWasted, kWastedPanel, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    Enter("OpenWorld");
    At("Canvas/TimerBg").SetActive(true);
    (Manager().*c.operation)();
    EXPECT_TRUE(ShownSelf(c.panel));
    // Read without stepping a frame: these endings stop time immediately, where the pause button
    // waits.
    EXPECT_EQ(Scale(), 0.0f);
    EXPECT_EQ(ShownSelf(kPause), !c.hides_hud);
    EXPECT_EQ(ShownSelf("Canvas/TimerBg"), !c.hides_hud);
  }
}

TEST_F(GameModeTest, BlastWaitStandsStillWhilePaused) {
  Enter("DesertDrive");
  CloseInfoPanel();
  Manager().CarMusicOn();
  engine::NamedMessage(Manager().Owner(), "PlayerCarBlast");
  EXPECT_FALSE(Manager().carMusicAudioSource->IsPlaying());

  // The blast waits 5 s of game time. Before the pause 2.0 s pass, and the 10 s wait adds only the
  // 0.3 s before the freeze, making 2.3 s. After Resume, 2.6 s more gives 4.9 s with no panel yet,
  // and 0.2 s more gives 5.1 s with the panel shown.
  Wait(2.0);
  Tap(kPause);  // 0.3 s more of game time, then frozen
  Wait(10.0);
  EXPECT_FALSE(ShownSelf(kWastedPanel));
  Tap(kResume);
  Wait(2.6);
  EXPECT_FALSE(ShownSelf(kWastedPanel));
  Wait(0.2);
  EXPECT_TRUE(ShownSelf(kWastedPanel));
  EXPECT_EQ(Scale(), 0.0f);
}

// A blast's freeze must not come after the player has left the play: the way out ends it.
TEST_F(GameModeTest, HomeRestartOrNextEndAPendingBlast) {
  struct Case {
    std::string scene;
    std::string button;  // on the pause panel, or none for Next
    std::string loads;   // the scene loaded 7 s later; empty: none
  };
  const std::vector<Case> cases = {
      {"OpenWorld", kPauseHome, "MainMenu"},        {"DesertDrive", kPauseHome, "MainMenu"},
      {"OpenWorld", kPauseRestart, "OpenWorld"},    {"DesertDrive", kPauseRestart, "DesertDrive"},
      {"OpenWorld", "", ""},                        {"DesertDrive", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene + " " + c.button);
    Enter(c.scene);
    CloseInfoPanel();
    loads_.clear();
    engine::NamedMessage(Manager().Owner(), "PlayerCarBlast");
    Wait(1.0);
    Tap(kPause);
    // The blast has used about 1.3 s of its 5 s when time freezes. The 3.7 s left would run out
    // within the 6.9 s waited below, so a blast that was still pending would show its panel and
    // stop time there.
    Wait(0.5);
    ASSERT_EQ(Scale(), 0.0f);
    if (c.button.empty()) {
      // Called directly, since the pause panel opened here is not where the Next button sits; that
      // one is on the win panel.
      Manager().Next();
    } else {
      Tap(c.button);
    }
    Wait(6.9);
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_TRUE(loads_.empty());
    EXPECT_FALSE(ShownSelf(kWastedPanel));
    Wait(0.2);
    if (c.loads.empty()) {
      EXPECT_TRUE(loads_.empty());
    } else {
      EXPECT_EQ(loads_, std::vector<std::string>{c.loads});
    }
    EXPECT_EQ(Scale(), 1.0f);
  }
}

TEST_F(GameModeTest, LevelCompleteAdvancesOnlyTheCurrentActivityAtTheNextStart) {
  struct Case {
    int saved;
    int completed;
    int stored;
  };
  // The saved number moves on only when the completed one equals it: 2 with 2 stores 3. Completing
  // an earlier activity (2 while at 3) or a later one (1 while at 0) stores nothing new.
  for (const Case& c : {Case{2, 2, 3}, Case{3, 2, 3}, Case{0, 1, 0}}) {
    SCOPED_TRACE(c.saved);
    Prefs().SetInt("LongDrivePref", c.saved);
    Enter("DesertDrive");
    LongDrive().LevelComplete(c.completed);
    EXPECT_EQ(Prefs().GetInt("LongDrivePref"), c.stored);
    // The running scene keeps its activity even though the preference has moved on; the second
    // Enter below is what picks up the stored number.
    EXPECT_TRUE(At("Activities").Child(c.saved)->ActiveSelf());
    EXPECT_EQ(At("Activities").Child(c.stored)->ActiveSelf(), c.stored == c.saved);

    Enter("DesertDrive");
    EXPECT_TRUE(At("Activities").Child(c.stored)->ActiveSelf());
  }
}

TEST_F(GameModeTest, RandomSpotPlacesTheCarAndThePlayerBesideIt) {
  Enter("DesertDrive");
  engine::SceneObject& spots = At("CarPositions");
  // One spot gets a different scale, so the scale comparison below can tell whether it was taken
  // from the spot drawn.
  spots.Child(1)->GetTransform().SetLocalScale(glm::vec3(2.0f));
  engine::Transform& car = At("PlayerCar").GetTransform();
  engine::Transform& player = At("Player").GetTransform();
  std::vector<bool> used(static_cast<size_t>(spots.ChildCount()), false);
  // The draw is random, so it is repeated to let every spot come up; the check after the loop
  // fails if one never did.
  for (int draw = 0; draw < 30; ++draw) {
    LongDrive().SetRandomCarAndPlayerPosition();
    int spot = -1;
    for (int i = 0; i < spots.ChildCount(); ++i) {
      if (glm::distance(car.Position(), spots.Child(i)->GetTransform().Position()) < 1e-4f) spot = i;
    }
    ASSERT_GE(spot, 0) << "the car is on no spot";
    used[static_cast<size_t>(spot)] = true;
    const engine::Transform& at = spots.Child(spot)->GetTransform();
    // The offset is a plain 4 along x, neither turned nor scaled with the spot: beside the doubled
    // spot it is still 4.
    EXPECT_LT(glm::distance(player.Position(), at.Position() + glm::vec3(4, 0, 0)), 1e-4f);
    for (const engine::Transform* placed : {&car, &player}) {
      // A quaternion and its negative describe the same rotation, so the absolute dot product is
      // compared with 1.
      EXPECT_GT(std::abs(glm::dot(placed->Rotation(), at.Rotation())), 0.9999f);
      EXPECT_EQ(placed->LocalScale(), at.LocalScale());
    }
  }
  EXPECT_EQ(used, std::vector<bool>(used.size(), true));

  // With no spot left nothing moves, and a warning says why.
  for (int i = 0; i < spots.ChildCount(); ++i) engine::Destroy(*spots.Child(i));
  // Destroyed children leave their parent only by the next step. The loop above counts on that, as
  // its indices would shift if they left at once.
  engine_.Step();
  ASSERT_EQ(spots.ChildCount(), 0);
  const glm::vec3 car_before = car.Position();
  engine::CapturingLogSink log;
  LongDrive().SetRandomCarAndPlayerPosition();
  EXPECT_EQ(car.Position(), car_before);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

}  // namespace
}  // namespace game
