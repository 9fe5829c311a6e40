// A mission from the trigger zone to the win panel and back on foot, at several frame
// rates; and the late OK of the objective panel racing the win.
#include "engine/audio/AudioSource.h"
#include "engine/scene/Transform.h"
#include "platform/minimap/MinimapMarker.h"
#include "game/missions/OpenWorldFixture.h"

#include <cmath>

namespace game::testing {
namespace {

using scenes::layout::LevelStart;
using scenes::layout::LevelZone;

constexpr int kLevel = 4;
const std::string kWinPanel = "Canvas/WinPanel";
const std::string kScore = "Canvas/WinPanel/ScoreText";
const std::string kCashText = "Canvas/CashBg/CashText";
const std::string kOk = "Canvas/ObjectivePanel/ObjectiveOkButton";

class MissionAtFrameRate : public OpenWorldTest, public ::testing::WithParamInterface<double> {
 protected:
  MissionAtFrameRate() : OpenWorldTest(GetParam()) {}
};

TEST_P(MissionAtFrameRate, TriggerCutSceneObjectiveWinCashAndBackOnFoot) {
  Prefs().SetInt("Cash", 5000);
  Enter();
  Drive(0);
  PutCar(0, LevelZone(kLevel));
  Wait(0.05);
  // The trigger: the level number, the minimap off, the start jingle and the level start.
  EXPECT_EQ(Levels().LevelNumber(), kLevel);
  EXPECT_FALSE(ShownInHierarchy("Canvas/MiniMap"));
  EXPECT_TRUE(At("Missions/LevelStartSound").GetComponent<engine::AudioSource>()->IsPlaying());
  EXPECT_TRUE(ShownInHierarchy("Cars/Car0"));

  Wait(0.1);
  EXPECT_FALSE(ShownInHierarchy("Cars/Car0"));
  EXPECT_FALSE(ShownInHierarchy("VehicleCamera"));
  EXPECT_FALSE(ShownInHierarchy("Canvas/SafetyButtons"));
  EXPECT_TRUE(ShownInHierarchy("Stunts/Stunt4"));
  EXPECT_TRUE(ShownInHierarchy("CutScenes/CutScene4/Timeline/Rig/CarCopies/CarCopy0"));
  EXPECT_FALSE(ShownInHierarchy("CutScenes/CutScene4/Timeline/Rig/CarCopies/CarCopy1"));
  EXPECT_FALSE(ShownInHierarchy("LevelTriggers/Level4Trigger"));
  EXPECT_FALSE(At("LevelTriggers/Level4Trigger").GetComponent<platform::MinimapMarker>()->IsShown());
  EXPECT_EQ(TextOf("Canvas/TimerBg/TimerText"), "01:00");

  Wait(10.0);
  EXPECT_FALSE(ShownInHierarchy("CutScenes/CutScene4"));
  EXPECT_TRUE(ShownInHierarchy("Cars/Car0"));
  EXPECT_LT(glm::length(CarObject(0).GetTransform().Position() - LevelStart(kLevel)), 0.5f);
  EXPECT_TRUE(Car(0).EngineRunning());
  EXPECT_TRUE(ShownInHierarchy("VehicleCamera"));
  EXPECT_TRUE(ShownInHierarchy("Canvas/TimerBg"));
  EXPECT_TRUE(ShownInHierarchy("Canvas/ObjectivePanel"));
  EXPECT_FALSE(Timer().Running());

  Wait(4.0);
  Tap(kOk);
  Wait(1.05);
  EXPECT_FALSE(ShownInHierarchy("Canvas/ObjectivePanel"));
  EXPECT_TRUE(ShownInHierarchy("Canvas/VehicleCanvas"));
  EXPECT_TRUE(Timer().Running());
  Wait(2.0);
  EXPECT_EQ(TextOf("Canvas/TimerBg/TimerText"), "00:57");

  // The finish: the car stops, the countdown pauses, the particles light up.
  PutCar(0, FinishOf(kLevel));
  Wait(0.05);
  EXPECT_FALSE(ShownInHierarchy("Canvas/PauseButton"));
  EXPECT_FALSE(ShownInHierarchy("Canvas/CashBg"));
  EXPECT_FALSE(ShownInHierarchy("Canvas/TimerBg"));
  EXPECT_EQ(Body(0).Constraints(), engine::BodyConstraints::FreezePositionAndRotation);
  EXPECT_FALSE(Car(0).EngineRunning());
  EXPECT_FALSE(Timer().Running());
  EXPECT_TRUE(ShownInHierarchy("LevelParticles/Finish4"));

  // 6 s later the win panel, the level saved; 1 s after that the cash, then the count-up.
  Wait(5.9);
  EXPECT_FALSE(ShownInHierarchy(kWinPanel));
  Wait(0.1);
  EXPECT_TRUE(ShownInHierarchy(kWinPanel));
  EXPECT_EQ(Prefs().GetInt("Level4Complete"), 1);
  EXPECT_FALSE(ShownInHierarchy("Stunts/Stunt4"));
  EXPECT_FALSE(ShownInHierarchy("LevelParticles/Finish4"));
  EXPECT_EQ(TextOf(kScore), "0");
  EXPECT_TRUE(Manager().doubleCashButton->Interactable());
  Wait(0.9);
  EXPECT_EQ(Prefs().GetInt("Cash"), 5000);
  Wait(0.2);
  EXPECT_EQ(Prefs().GetInt("Cash"), 5500);
  EXPECT_EQ(TextOf(kCashText), "5500");
  const int partway = std::stoi(TextOf(kScore));
  EXPECT_GT(partway, 0);
  EXPECT_LT(partway, 500);
  EXPECT_TRUE(At("Canvas/WinPanel/CashCounterSound").GetComponent<engine::AudioSource>()->IsPlaying());
  Wait(3.4);
  EXPECT_EQ(TextOf(kScore), "500");
  EXPECT_FALSE(At("Canvas/WinPanel/CashCounterSound").GetComponent<engine::AudioSource>()->IsPlaying());
  EXPECT_EQ(engine::GameTime::Scale(), 1.0f);

  // Reward 1: the mission cash again.
  Manager().SetRewardNbr(1);
  Manager().RewardedAdSucess();
  EXPECT_EQ(TextOf(kScore), "1000");
  EXPECT_EQ(Prefs().GetInt("Cash"), 6000);
  EXPECT_EQ(TextOf(kCashText), "6000");
  EXPECT_FALSE(Manager().doubleCashButton->Interactable());

  // Next: on foot beside the level's (hidden) trigger, the car left there.
  Tap("Canvas/WinPanel/WinNextButton");
  EXPECT_FALSE(ShownInHierarchy(kWinPanel));
  EXPECT_LT(glm::length(At("Player").GetTransform().Position() - (LevelZone(kLevel) + glm::vec3(4, 0, 0))), 0.01f);
  EXPECT_LT(glm::length(CarObject(0).GetTransform().Position() - LevelZone(kLevel)), 0.01f);
  EXPECT_FALSE(ShownInHierarchy("VehicleCamera"));
  EXPECT_TRUE(ShownInHierarchy("PlayerCamera"));
  EXPECT_FALSE(Car(0).Enabled());
  EXPECT_EQ(Body(0).Constraints(), engine::BodyConstraints::None);
  EXPECT_TRUE(ShownInHierarchy("Canvas/MiniMap"));
  EXPECT_TRUE(ShownInHierarchy("Canvas/SafetyButtons"));
  EXPECT_TRUE(ShownInHierarchy("Canvas/PauseButton"));
  EXPECT_FALSE(ShownInHierarchy("LevelTriggers/Level4Trigger"));

  // The completed level's trigger stays hidden when the scene loads again.
  Enter();
  EXPECT_FALSE(ShownInHierarchy("LevelTriggers/Level4Trigger"));
  EXPECT_TRUE(ShownInHierarchy("LevelTriggers/Level3Trigger"));
}

INSTANTIATE_TEST_SUITE_P(FrameRates, MissionAtFrameRate, ::testing::Values(30.0, 60.0, 144.0),
                         [](const ::testing::TestParamInfo<double>& info) {
                           return std::to_string(static_cast<int>(info.param)) + "fps";
                         });

class LateObjectiveOk : public OpenWorldTest {};

// Whether the OK comes before the win (its resume due 1 s later, after the win) or after
// it, the countdown stays stopped: the win panel stays, at time scale 1, and no lose panel.
TEST_F(LateObjectiveOk, TheWinStaysWhenTheCountdownIsResumedAfterIt) {
  for (const bool ok_first : {true, false}) {
    SCOPED_TRACE(ok_first ? "OK, then the win within 1 s" : "the win, then OK");
    Prefs().DeleteKey("Level4Complete");
    Enter();
    Timer().timeValue = 3.0f;
    StartLevel(kLevel);
    Wait(4.0);
    if (ok_first) {
      Tap(kOk);
      Wait(0.5);
      PutCar(0, FinishOf(kLevel));
    } else {
      PutCar(0, FinishOf(kLevel));
      Wait(0.5);
      Tap(kOk);
    }
    Wait(12.0);
    EXPECT_TRUE(ShownInHierarchy(kWinPanel));
    EXPECT_FALSE(ShownInHierarchy("Canvas/LosePanel"));
    EXPECT_FALSE(Timer().Running());
    EXPECT_EQ(engine::GameTime::Scale(), 1.0f);
    EXPECT_EQ(TextOf("Canvas/TimerBg/TimerText"), "00:03");

    // The next level's countdown runs again.
    Tap("Canvas/WinPanel/WinNextButton");
    StartLevel(5);
    Timer().ResumeT();
    EXPECT_TRUE(Timer().Running());
  }
}

}  // namespace
}  // namespace game::testing
