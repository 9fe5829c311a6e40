// The level manager: completion flags, the level start with two different cars, indices the
// scene has no object for, and the safety period.
#include "engine/log/Log.h"
#include "game/missions/OpenWorldFixture.h"

namespace game::testing {
namespace {

using scenes::layout::LevelStart;

class LevelsManagerTest : public OpenWorldTest {};

TEST_F(LevelsManagerTest, OnlyAFlagOfOneHidesALevelsTrigger) {
  Prefs().SetInt("Level0Complete", 1);
  Prefs().SetInt("Level3Complete", 2);
  Prefs().SetInt("Level5Complete", -1);
  Prefs().SetInt("Level9Complete", 1);
  Prefs().SetInt("Level10Complete", 1);
  Enter();
  for (int level = 0; level < 10; ++level) {
    EXPECT_EQ(ShownInHierarchy("LevelTriggers/Level" + std::to_string(level) + "Trigger"), level != 0 && level != 9) << level;
  }
}

TEST_F(LevelsManagerTest, AFlagForALevelTheSceneLacksIsSkippedWithAWarning) {
  Enter();
  engine::SceneObject& few = engine_.ActiveScene()->CreateObject("FewTriggers");
  few.CreateChild("Only0");
  few.CreateChild("Only1");
  Levels().lvlTriggers = few;
  Prefs().SetInt("Level1Complete", 1);
  Prefs().SetInt("Level7Complete", 1);
  engine::CapturingLogSink log;
  Levels().CheckLevelCompleted();
  EXPECT_FALSE(ShownInHierarchy("FewTriggers/Only1"));
  EXPECT_TRUE(ShownInHierarchy("FewTriggers/Only0"));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("no child 7"));
}

TEST_F(LevelsManagerTest, LevelNumbersOutsideZeroToNineAreRefused) {
  Enter();
  engine::CapturingLogSink log;
  Levels().CurrentLevelTrigger(6);
  for (int bad : {-1, 10, 12}) Levels().CurrentLevelTrigger(bad);
  EXPECT_EQ(Levels().LevelNumber(), 6);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3);
}

// The player drove in with car 3 while "CarSelected" names car 1.
TEST_F(LevelsManagerTest, TheStartPlacesTheSelectedCarButStartsTheDrivenOne) {
  Prefs().SetInt("CarSelected", 1);
  Enter();
  Body(3).SetConstraints(engine::BodyConstraints::FreezePositionAndRotation);
  Car(3).StopEngine();
  StartLevel(2, 3);
  EXPECT_TRUE(ShownInHierarchy("Cars/Car1"));
  EXPECT_LT(glm::length(CarObject(1).GetTransform().Position() - LevelStart(2)), 0.5f);
  EXPECT_FALSE(Car(1).EngineRunning());
  EXPECT_TRUE(Car(3).EngineRunning());
  EXPECT_EQ(Body(3).Constraints(), engine::BodyConstraints::None);
  EXPECT_TRUE(At("CutScenes/CutScene2/Timeline/Rig/CarCopies/CarCopy1").ActiveSelf());
  EXPECT_FALSE(At("CutScenes/CutScene2/Timeline/Rig/CarCopies/CarCopy3").ActiveSelf());
}

// The car still rolls as the cut-scene takes it away; placed at the start 10 s later, it
// stands there (its suspension settles, but it goes nowhere).
TEST_F(LevelsManagerTest, ACarStillMovingAtTheLevelsStartStandsAtRestAtTheStartPose) {
  Enter();
  Drive(0);
  PutCar(0, scenes::layout::LevelZone(2));
  Body(0).SetVelocity(glm::vec3(0.0f, 0.0f, 3.0f));
  Wait(10.2);
  ASSERT_TRUE(ShownInHierarchy("Cars/Car0"));
  auto horizontal = [](const glm::vec3& v) { return glm::length(glm::vec2(v.x, v.z)); };
  EXPECT_LT(horizontal(Body(0).Velocity()), 0.05f);
  Wait(2.0);
  EXPECT_LT(horizontal(CarObject(0).GetTransform().Position() - LevelStart(2)), 0.1f);
}

TEST_F(LevelsManagerTest, AStaleSelectedCarSkipsTheCarStepsWithWarnings) {
  Prefs().SetInt("CarSelected", 17);
  Enter();
  engine::CapturingLogSink log;
  StartLevel(1, 0);
  EXPECT_GT(log.Count(engine::LogLevel::Warning), 0);
  EXPECT_TRUE(log.Contains("no child 17"));
  // The rest of the start ran: the set-up, the driven car's engine, the objective.
  EXPECT_TRUE(ShownInHierarchy("Stunts/Stunt1"));
  EXPECT_TRUE(Car(0).EngineRunning());
  EXPECT_TRUE(ShownInHierarchy("Canvas/ObjectivePanel"));
}

TEST_F(LevelsManagerTest, AStartEndsTheLevelStartStillRunning) {
  Enter();
  Levels().CurrentLevelTrigger(3);
  Levels().StartLevelStunt();
  Wait(5.0);
  ASSERT_TRUE(ShownInHierarchy("Stunts/Stunt3"));
  Levels().CurrentLevelTrigger(5);
  Levels().StartLevelStunt();
  EXPECT_EQ(Levels().RunningRoutineCount(), 1);
  EXPECT_FALSE(ShownInHierarchy("Stunts/Stunt3"));
  EXPECT_FALSE(ShownInHierarchy("CutScenes/CutScene3"));
  Wait(0.2);
  EXPECT_TRUE(ShownInHierarchy("Stunts/Stunt5"));
  EXPECT_TRUE(ShownInHierarchy("CutScenes/CutScene5"));
  Wait(10.0);
  EXPECT_EQ(Levels().RunningRoutineCount(), 0);
  EXPECT_FALSE(ShownInHierarchy("CutScenes/CutScene5"));
}

TEST_F(LevelsManagerTest, RewardZeroMakesTheDangerPointsHarmlessFor59Seconds) {
  Enter();
  Drive(0);
  engine::SceneObject& points = At("DangerPoints");
  // A fresh scene's rewarded ad pays reward 0.
  Manager().RewardedAdSucess();
  EXPECT_FALSE(Levels().safetyAdsBtn->Interactable());
  for (int i = 0; i < points.ChildCount(); ++i) EXPECT_TRUE(points.Child(i)->CompareTag("Untagged"));
  EXPECT_TRUE(ShownInHierarchy("Cars/Car0/SafetyShield"));

  // A point met meanwhile does nothing.
  PutCar(0, DangerOf(2));
  Wait(1.0);
  EXPECT_FALSE(ShownInHierarchy("Cars/Car0/BlastEffect"));
  EXPECT_TRUE(Car(0).EngineRunning());

  // Another car meanwhile: the first keeps its shield; the car driven at the end loses it.
  Drive(1);
  Wait(57.9);
  EXPECT_TRUE(points.Child(0)->CompareTag("Untagged"));
  Wait(0.2);
  for (int i = 0; i < points.ChildCount(); ++i) EXPECT_TRUE(points.Child(i)->CompareTag("BlastPoint"));
  EXPECT_TRUE(ShownInHierarchy("Cars/Car0/SafetyShield"));
  EXPECT_FALSE(ShownInHierarchy("Cars/Car1/SafetyShield"));
  EXPECT_TRUE(Levels().safetyAdsBtn->Interactable());
}

TEST_F(LevelsManagerTest, ASafetyRewardWithoutACarOrPointsStillLocksAndUnlocksTheButton) {
  Enter();
  // No car followed yet.
  Levels().RewardSafetyChance();
  EXPECT_FALSE(Levels().safetyAdsBtn->Interactable());
  EXPECT_TRUE(At("DangerPoints").Child(0)->CompareTag("Untagged"));
  Wait(59.1);
  EXPECT_TRUE(At("DangerPoints").Child(0)->CompareTag("BlastPoint"));
  EXPECT_TRUE(Levels().safetyAdsBtn->Interactable());

  // No danger points: no shield, the button back after 59 s.
  Drive(0);
  Levels().dangerousPoints = engine_.ActiveScene()->CreateObject("NoPoints");
  Levels().RewardSafetyChance();
  EXPECT_FALSE(ShownInHierarchy("Cars/Car0/SafetyShield"));
  Wait(59.1);
  EXPECT_TRUE(Levels().safetyAdsBtn->Interactable());
}

}  // namespace
}  // namespace game::testing
