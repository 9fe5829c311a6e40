// A mission tapped at awkward moments, as a person holding the phone meets them: a pause at
// any moment of the level start, NEXT on the win panel early or late, a level left unfinished
// for another, and a way out chosen as the countdown ends or a blast's panel comes.
#include "engine/audio/AudioSource.h"
#include "game/missions/OpenWorldFixture.h"

#include <cmath>
#include <vector>

namespace game::testing {
namespace {

using scenes::layout::LevelZone;

const std::string kOk = "Canvas/ObjectivePanel/ObjectiveOkButton";
const std::string kCounterSound = "Canvas/WinPanel/CashCounterSound";

class AwkwardOrders : public OpenWorldTest {
 protected:
  explicit AwkwardOrders(double fps = 60.0) : OpenWorldTest(fps) {}

  // A tap, then the frame it is delivered in.
  void TapThenStep(const std::string& path) {
    ASSERT_TRUE(Tap(path));
    engine_.Step();
  }
  // Steps until the objective's OK can be tapped (at most `seconds`).
  bool WaitForOk(double seconds) {
    for (double waited = 0; waited < seconds; waited += 0.05) {
      if (ShownInHierarchy(kOk) && At(kOk).GetComponent<engine::Button>()->Interactable()) return true;
      Wait(0.05);
    }
    return false;
  }
  // The level started by driving into its zone, its objective read and closed: the countdown runs.
  void PlayLevel(int level) {
    StartLevel(level);
    ASSERT_TRUE(WaitForOk(16.0));
    TapThenStep(kOk);
    Wait(1.1);
    ASSERT_TRUE(Timer().Running());
  }
  // The car into level `level`'s finish; the win panel shows 6 s later, its cash 1 s after.
  void Finish(int level, int car = 0) {
    PutCar(car, FinishOf(level));
    Wait(0.1);
  }
  int Cash() { return Prefs().GetInt("Cash"); }
  bool CounterSoundPlaying() { return At(kCounterSound).GetComponent<engine::AudioSource>()->IsPlaying(); }
};

// Pause (and go to the background and back) at moments across the level start (every 0.5 s, and every 0.05 s over its last
// 0.5 s, where the objective panel opens within the pause's 0.3 s), then resume: the pause
// panel's buttons take their touches whatever opened meanwhile, and the mission goes on to
// its win.
class PauseAcrossTheLevelStart : public AwkwardOrders, public ::testing::WithParamInterface<double> {
 protected:
  PauseAcrossTheLevelStart() : AwkwardOrders(GetParam()) {}
};

TEST_P(PauseAcrossTheLevelStart, ResumeAlwaysLeadsOnToTheWin) {
  constexpr int kLevel = 4;
  std::vector<double> moments;
  for (int step = 0; step < 20; ++step) moments.push_back(step * 0.5);
  for (int step = 0; step <= 10; ++step) moments.push_back(9.6 + step * 0.05);
  for (double at : moments) {
    SCOPED_TRACE(::testing::Message() << "PAUSE " << at << " s into the level start");
    Prefs().SetInt("Cash", 0);
    Prefs().SetInt("Level4Complete", 0);
    Enter();
    Drive(0);
    PutCar(0, LevelZone(kLevel));
    engine_.Step();  // the trigger: the level start begins
    Wait(at);
    TapThenStep("Canvas/PauseButton");
    Wait(1.0);
    // To the background and back: nothing runs meanwhile, and the pause stays as it was.
    engine_.PostSuspend(true);
    Wait(2.0);
    engine_.PostSuspend(false);
    Wait(1.0);
    ASSERT_EQ(engine::GameTime::Scale(), 0.0f);
    TapThenStep("Canvas/PausePanel/ResumeButton");
    ASSERT_TRUE(WaitForOk(16.0)) << "the objective never unlocks its OK";
    TapThenStep(kOk);
    Wait(1.1);
    ASSERT_TRUE(Timer().Running());
    Finish(kLevel);
    Wait(7.2);
    ASSERT_TRUE(ShownInHierarchy("Canvas/WinPanel"));
    ASSERT_EQ(Cash(), 500);
    ASSERT_EQ(Prefs().GetInt("Level4Complete"), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(FrameRates, PauseAcrossTheLevelStart, ::testing::Values(30.0, 60.0, 144.0),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)) + "fps"; });

// NEXT at any moment after the win panel shows: the 500 is paid once, the counter sound is
// not left playing, and a later win pays again.
TEST_F(AwkwardOrders, NextOnTheWinPanelPaysOnceAndSilencesTheCounter) {
  for (double next_after : {0.1, 0.9, 2.0, 5.0}) {
    SCOPED_TRACE(::testing::Message() << "NEXT " << next_after << " s after the win panel");
    Prefs().SetInt("Cash", 1000);
    Prefs().SetInt("Level4Complete", 0);
    Prefs().SetInt("Level5Complete", 0);
    Enter();
    PlayLevel(4);
    Finish(4);
    Wait(6.0);
    ASSERT_TRUE(ShownInHierarchy("Canvas/WinPanel"));
    Wait(next_after);
    TapThenStep("Canvas/WinPanel/WinNextButton");
    EXPECT_FALSE(CounterSoundPlaying());
    Wait(6.0);
    EXPECT_EQ(Cash(), 1500);
    EXPECT_FALSE(CounterSoundPlaying());
    EXPECT_EQ(TextOf("Canvas/CashBg/CashText"), "1500");

    // The next level, from where NEXT left the player: get back in and drive it.
    PlayLevel(5);
    Finish(5);
    Wait(8.0);
    EXPECT_EQ(Cash(), 2000);
    EXPECT_EQ(Prefs().GetInt("Level5Complete"), 1);
  }
}

// Level 4 left unfinished for level 5: level 4's set-up goes, its finish no longer pays, only
// the level won is saved, and no finish pays twice.
TEST_F(AwkwardOrders, AnAbandonedLevelEndsAndNoFinishPaysTwice) {
  Prefs().SetInt("Cash", 0);
  Enter();
  PlayLevel(4);

  // Out of level 4's course into level 5's zone.
  PutCar(0, LevelZone(5));
  Wait(0.3);
  EXPECT_FALSE(ShownInHierarchy("Stunts/Stunt4"));
  EXPECT_FALSE(Timer().Running());
  EXPECT_EQ(Levels().LevelNumber(), 5);
  ASSERT_TRUE(WaitForOk(16.0));
  TapThenStep(kOk);
  Wait(1.1);
  // Level 4's old finish: nothing.
  Finish(4);
  Wait(8.0);
  EXPECT_FALSE(ShownInHierarchy("Canvas/WinPanel"));
  EXPECT_EQ(Cash(), 0);
  EXPECT_EQ(Prefs().GetInt("Level5Complete"), 0);
  EXPECT_EQ(Prefs().GetInt("Level4Complete"), 0);

  // Level 5 driven to its finish pays once, and only level 5 is saved.
  Finish(5);
  Wait(8.0);
  EXPECT_EQ(Cash(), 500);
  EXPECT_EQ(Prefs().GetInt("Level5Complete"), 1);
  EXPECT_EQ(Prefs().GetInt("Level4Complete"), 0);

  // After NEXT, neither finish pays again.
  TapThenStep("Canvas/WinPanel/WinNextButton");
  Drive(0);
  for (int level : {4, 5, 4}) {
    Finish(level);
    Wait(8.0);
  }
  EXPECT_EQ(Cash(), 500);
  EXPECT_EQ(Prefs().GetInt("Level4Complete"), 0);
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

// The way out chosen at every moment around a countdown's end or a blast's 5 s, in both game
// scenes: nothing of the scene being left stops time, and the next scene loads on time.
class LeavingTheScene : public AwkwardOrders {
 protected:
  enum class Choice { Home, Restart, Next };
  enum class Ending { Countdown, Blast };

  GameModeManager& ManagerOf(const std::string& scene) {
    if (scene == "OpenWorld") return *GMOpenWorld::Instance;
    return *GMLongDrive::Instance;
  }
  // The run of `scene` ends the `ending` way, and the person chooses `offset` seconds after
  // that end (before it when negative).
  void Around(const std::string& scene, Ending ending, Choice choice, double offset) {
    engine::GameTime::SetScale(1.0f);
    ASSERT_TRUE(engine_.LoadSceneNow(scene));
    engine_.Step();
    GameModeManager& manager = ManagerOf(scene);
    const double lead = 1.0;  // the countdown's time left, or the blast's 5 s minus this
    if (ending == Ending::Countdown) {
      Timer().timeValue = static_cast<float>(lead);
      Timer().InitializeValue();
      Timer().ResumeT();
    } else {
      manager.PlayerCarBlast();
      Wait(5.0 - lead);
    }
    Wait(lead + offset);
    engine::Handle<GameModeManager> before(&manager);
    switch (choice) {
      case Choice::Home: manager.Home(); break;
      case Choice::Restart: manager.Restart(); break;
      case Choice::Next: manager.Next(); break;
    }
    if (choice == Choice::Next) {
      Wait(6.0);
      EXPECT_EQ(engine::GameTime::Scale(), 1.0f);
      if (offset < 0) {
        EXPECT_FALSE(ShownInHierarchy("Canvas/WastedPanel"));
        EXPECT_FALSE(ShownInHierarchy("Canvas/LosePanel"));
      }
      return;
    }
    Wait(6.9);
    EXPECT_TRUE(before) << "the scene is left after its 7 s, not before";
    Wait(0.2);
    EXPECT_FALSE(before) << "the way out stood still";
    EXPECT_EQ(engine_.ActiveSceneName(), choice == Choice::Home ? "MainMenu" : scene);
  }
};

TEST_F(LeavingTheScene, HomeRestartAndNextAroundTheCountdownsEndAndTheBlastsPanel) {
  struct Case {
    const char* scene;
    Ending ending;
  };
  for (const Case& c : {Case{"OpenWorld", Ending::Countdown}, Case{"OpenWorld", Ending::Blast},
                        Case{"DesertDrive", Ending::Blast}}) {
    for (Choice choice : {Choice::Home, Choice::Restart, Choice::Next}) {
      if (choice == Choice::Next && std::string(c.scene) != "OpenWorld") continue;
      for (int step = -6; step <= 6; ++step) {
        const double offset = step * 0.05;
        SCOPED_TRACE(::testing::Message() << c.scene << (c.ending == Ending::Countdown ? " countdown" : " blast")
                                          << " choice " << static_cast<int>(choice) << " at " << offset << " s");
        Around(c.scene, c.ending, choice, offset);
      }
    }
  }
}

}  // namespace
}  // namespace game::testing
