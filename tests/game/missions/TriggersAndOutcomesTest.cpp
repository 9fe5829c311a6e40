// The level triggers in both modes, the four zone outcomes on the cars, the on-foot player
// in water, and the win cash's count-up with the doubled reward.
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "game/missions/TriggerEnterEvent.h"
#include "game/missions/OpenWorldFixture.h"
#include "game/vehicle/PlayerCarEnterExitHelper.h"

#include <limits>
#include <vector>

namespace game::testing {
namespace {

using scenes::layout::LevelZone;

const std::string kExit = "Canvas/VehicleCanvas/CarExitButton";
const std::string kAction = "Canvas/VehicleCanvas/LevelActionButton";
// The level whose trigger works in action mode: entering its zone only offers a button, and the
// level starts on the press. The tests use level 3 as the generic counterpart, which starts on
// entry.
constexpr int kActionLevel = 7;
// A spot the tests use for leaving a zone, since a car teleported here no longer overlaps the
// trigger it was in.
const glm::vec3 kAway{0.0f, 0.0f, 150.0f};

// Puts car 0 in the driver's place and shows the vehicle canvas and exit button by hand, because
// Drive() only sets the followed car, its camera and its engine. Without this, the checks that the
// exit button gets hidden would pass for a button that was never up.
class TriggerTest : public OpenWorldTest {
 protected:
  void SetUp() override {
    Enter();
    Drive(0);
    Manager().vehicleCanvas->SetActive(true);
    Manager().carExitBtn->Owner().SetActive(true);
  }
};

TEST_F(TriggerTest, GenericModeStartsOnACarsEntryAndIgnoresItsLeaving) {
  PutCar(0, LevelZone(3));
  Wait(0.05);
  EXPECT_EQ(Levels().LevelNumber(), 3);
  EXPECT_FALSE(ShownInHierarchy("Canvas/MiniMap"));
  EXPECT_FALSE(ShownInHierarchy("Canvas/MiniMapBg"));
  // The car leaves 0.05 s after it was put in the zone, and the stunt is looked for at 0.18 s, so
  // the start has to survive the leaving.
  PutCar(0, kAway);
  Wait(0.03);
  // The level start has taken the way out of the car at once; leaving shows no action button.
  EXPECT_FALSE(ShownInHierarchy(kExit));
  EXPECT_FALSE(ShownInHierarchy(kAction));
  Wait(0.1);
  EXPECT_TRUE(ShownInHierarchy("Stunts/Stunt3"));
}

TEST_F(TriggerTest, ACarWithNobodyAtTheWheelStartsNothing) {
  // Another car than the one being driven, and the car being driven while its driver gets out.
  PutCar(1, LevelZone(3));
  Wait(0.1);
  CarObject(0).GetComponent<PlayerCarEnterExitHelper>()->AfterExit();
  PutCar(0, LevelZone(kActionLevel));
  // Zones notice a teleport only at the next physics step, so each move needs its own wait;
  // otherwise the next move would replace it unnoticed.
  Wait(0.1);
  PutCar(0, LevelZone(5));
  Wait(0.5);
  // The level number is 0 until a trigger sets it, and the zones visited are 3, 7 and 5, so 0
  // shows that none of them started.
  EXPECT_EQ(Levels().LevelNumber(), 0);
  EXPECT_TRUE(ShownInHierarchy("Canvas/MiniMap"));
  EXPECT_FALSE(ShownInHierarchy(kAction));
  EXPECT_FALSE(ShownInHierarchy("Stunts/Stunt3"));
  EXPECT_FALSE(ShownInHierarchy("Stunts/Stunt5"));
}

TEST_F(TriggerTest, AColliderNotTaggedCarStartsNothing) {
  Put(At("Player"), LevelZone(3));
  Put(At("Player"), LevelZone(kActionLevel));
  Wait(0.5);
  EXPECT_EQ(Levels().LevelNumber(), 0);
  EXPECT_TRUE(ShownInHierarchy("Canvas/MiniMap"));
  EXPECT_TRUE(ShownInHierarchy("LevelTriggers/Level3Trigger"));
  EXPECT_FALSE(ShownInHierarchy(kAction));
  EXPECT_TRUE(ShownInHierarchy(kExit));
}

TEST_F(TriggerTest, ActionModeSwapsTheButtonsAndStartsWhenItsButtonIsPressed) {
  PutCar(0, LevelZone(kActionLevel));
  Wait(0.05);
  EXPECT_FALSE(ShownInHierarchy(kExit));
  EXPECT_TRUE(ShownInHierarchy(kAction));
  EXPECT_EQ(Levels().LevelNumber(), 0);
  PutCar(0, kAway);
  Wait(0.05);
  EXPECT_TRUE(ShownInHierarchy(kExit));
  EXPECT_FALSE(ShownInHierarchy(kAction));

  // In again: still one listener of the code's on the button; pressing it starts the level.
  PutCar(0, LevelZone(kActionLevel));
  Wait(0.05);
  // The second entry must not add to the first one's listener: with two on the button, one press
  // would start the level twice.
  EXPECT_EQ(At(kAction).GetComponent<engine::Button>()->OnClick.ListenerCount(), 1);
  Tap(kAction);
  EXPECT_FALSE(ShownInHierarchy(kAction));
  EXPECT_FALSE(ShownInHierarchy(kExit));
  EXPECT_EQ(Levels().LevelNumber(), kActionLevel);
  Wait(0.2);
  EXPECT_TRUE(ShownInHierarchy("Stunts/Stunt7"));
}

// Uses a zone of its own because the scene's level triggers are hidden shortly after their level
// starts, which would rule out a second entry. Its two delays of 1 s put the third event about 2 s
// after each entry.
TEST_F(TriggerTest, ASecondEntryStartsASecondSequenceBesideTheFirst) {
  engine::SceneObject& zone = engine_.ActiveScene()->CreateObject("TestZone");
  zone.GetTransform().SetPosition(glm::vec3(60.0f, 0.0f, -60.0f));
  zone.AddComponent<engine::BoxCollider>(glm::vec3(6.0f)).SetTrigger(true);
  auto& trigger = zone.AddComponent<TriggerEnterEvent>();
  trigger.LevelTriggerNbr = 8;
  trigger.timeAfterEvent1 = 1.0f;
  trigger.timeAfterEvent2 = 1.0f;
  std::vector<double> thirds;
  trigger.TriggerEvent3.AddListener([&] { thirds.push_back(engine::GameTime::Now()); });

  PutCar(0, glm::vec3(60.0f, 0.0f, -60.0f));
  Wait(0.5);
  PutCar(0, kAway);
  Wait(0.1);
  PutCar(0, glm::vec3(60.0f, 0.0f, -60.0f));
  Wait(0.1);
  // The entries are 0.6 s apart (0.5 + 0.1), and 0.7 s after the first both sequences are still in
  // their delays.
  EXPECT_EQ(trigger.RunningRoutineCount(), 2);
  EXPECT_EQ(Levels().LevelNumber(), 8);
  Wait(2.0);
  ASSERT_EQ(thirds.size(), 2u);
  // The third events come at about 2.0 s and 2.6 s, so their distance equals that of the entries:
  // the second entry neither restarts nor delays the first sequence.
  EXPECT_NEAR(thirds[1] - thirds[0], 0.6, 0.05);
}

// Sets up level 4 as if already under way, without the 10 s level start: its number, its stunt
// with the zones inside it, the car music and a running countdown. Each test then only has to put
// something into a zone.
class OutcomeTest : public OpenWorldTest {
 protected:
  void SetUp() override {
    Enter();
    Drive(0);
    Levels().CurrentLevelTrigger(4);
    At("Stunts/Stunt4").SetActive(true);
    Manager().CarMusicOn();
    Timer().ResumeT();
  }
  bool Frozen(int car) { return Body(car).Constraints() == engine::BodyConstraints::FreezePositionAndRotation; }
  bool Playing(const std::string& path) { return At(path).GetComponent<engine::AudioSource>()->IsPlaying(); }
};

// The outcome acts on the followed car, not on the one that touched the finish: car 2 enters and
// stays free, while car 0 is frozen with its engine off. Unlike the losing outcomes, a win leaves
// the time scale at 1.
TEST_F(OutcomeTest, AWinMetByAnotherCarStopsTheCarBeingDriven) {
  PutCar(2, FinishOf(4));
  Wait(0.05);
  EXPECT_TRUE(Frozen(0));
  EXPECT_FALSE(Car(0).EngineRunning());
  EXPECT_FALSE(Frozen(2));
  EXPECT_FALSE(Timer().Running());
  EXPECT_FALSE(Manager().carMusicAudioSource->IsPlaying());
  EXPECT_FALSE(ShownInHierarchy("Canvas/VehicleCanvas"));
  EXPECT_TRUE(ShownInHierarchy("LevelParticles/Finish4"));
  Wait(6.0);
  EXPECT_TRUE(ShownInHierarchy("Canvas/WinPanel"));
  EXPECT_EQ(engine::GameTime::Scale(), 1.0f);
}

TEST_F(OutcomeTest, TheLoseZoneFailsTheMissionAndTakesTheStuntAway) {
  PutCar(0, LoseOf(4));
  Wait(0.05);
  EXPECT_TRUE(Frozen(0));
  EXPECT_FALSE(Timer().Running());
  EXPECT_TRUE(ShownInHierarchy("Canvas/LosePanel"));
  EXPECT_FALSE(ShownInHierarchy("Canvas/PauseButton"));
  EXPECT_FALSE(ShownInHierarchy("Canvas/CashBg"));
  EXPECT_FALSE(ShownInHierarchy("Stunts/Stunt4"));
  EXPECT_EQ(engine::GameTime::Scale(), 0.0f);
}

TEST_F(OutcomeTest, WaterDrownsTheCarWithOrWithoutASound) {
  struct Case {
    const char* zone;
    glm::vec3 at;
    bool splash;
  };
  for (const Case& c : {Case{"the stunt's pit", WaterOf(4), true},
                        Case{"the world's lake", scenes::layout::kOpenWorldWater, false}}) {
    SCOPED_TRACE(c.zone);
    // The scene is loaded afresh for each case, so the lake does not inherit the frozen car, the
    // open panel or the splash of the pit.
    SetUp();
    PutCar(0, c.at);
    engine_.StepFrames(3);
    EXPECT_TRUE(ShownInHierarchy("Canvas/WastedPanel"));
    EXPECT_EQ(engine::GameTime::Scale(), 0.0f);
    EXPECT_TRUE(Frozen(0));
    EXPECT_FALSE(Car(0).EngineRunning());
    EXPECT_FALSE(ShownInHierarchy("Canvas/PauseButton"));
    EXPECT_FALSE(ShownInHierarchy("Canvas/CashBg"));
    EXPECT_FALSE(ShownInHierarchy("Canvas/MiniMap"));
    EXPECT_FALSE(Manager().carMusicAudioSource->IsPlaying());
    // Both cases look at the pit's sound source; for the lake it has to stay silent.
    EXPECT_EQ(Playing("Stunts/Stunt4/WaterZone"), c.splash);
    EXPECT_FALSE(Timer().Running());
  }
}

TEST_F(OutcomeTest, ABlastShowsItsEffectsAndTheWastedPanelFiveSecondsLater) {
  PutCar(0, DangerOf(4));
  Wait(0.05);
  EXPECT_TRUE(Frozen(0));
  EXPECT_TRUE(ShownInHierarchy("Cars/Car0/BlastEffect"));
  EXPECT_TRUE(ShownInHierarchy("DangerPoints/BlastPoint4/Explosion"));
  EXPECT_FALSE(ShownInHierarchy("Canvas/VehicleCanvas"));
  EXPECT_FALSE(ShownInHierarchy("Canvas/MiniMap"));
  // A blast leaves the countdown running during the 5 s before its panel, so the countdown can
  // still end the mission first.
  EXPECT_TRUE(Timer().Running());
  // The checks fall at 4.95 s and 5.15 s, on either side of the 5 s.
  Wait(4.9);
  EXPECT_FALSE(ShownInHierarchy("Canvas/WastedPanel"));
  Wait(0.2);
  EXPECT_TRUE(ShownInHierarchy("Canvas/WastedPanel"));
  EXPECT_EQ(engine::GameTime::Scale(), 0.0f);
}

TEST_F(OutcomeTest, ACountdownWithLessThanFiveSecondsLeftFailsBeforeTheBlastsPanel) {
  Timer().timeValue = 3.0f;
  // Takes the new 3 s into the countdown that SetUp() already started, so it ends 2 s before the
  // blast's panel is due.
  Timer().InitializeValue();
  PutCar(0, DangerOf(4));
  Wait(3.2);
  EXPECT_TRUE(ShownInHierarchy("Canvas/LosePanel"));
  EXPECT_EQ(engine::GameTime::Scale(), 0.0f);
  // By now 8.2 s have passed since the blast, well beyond its 5 s, and the lose panel must still
  // be the only one.
  Wait(5.0);
  EXPECT_FALSE(ShownInHierarchy("Canvas/WastedPanel"));
}

TEST_F(OutcomeTest, ABlastWithoutItsEffectsSkipsThem) {
  // The effect is removed by its index; the assertion after the step confirms that child 4 really
  // was the BlastEffect, so a changed child order fails here and does not go unnoticed.
  engine::Destroy(*CarObject(0).Child(4));
  engine::SceneObject& bare = engine_.ActiveScene()->CreateObject("BarePoint");
  bare.SetTag("BlastPoint");
  bare.GetTransform().SetPosition(glm::vec3(-60.0f, 0.0f, -60.0f));
  bare.AddComponent<engine::BoxCollider>(glm::vec3(4.0f)).SetTrigger(true);
  engine_.Step();
  ASSERT_EQ(CarObject(0).FindChild("BlastEffect"), nullptr);
  PutCar(0, glm::vec3(-60.0f, 0.0f, -60.0f));
  Wait(5.2);
  EXPECT_TRUE(ShownInHierarchy("Canvas/WastedPanel"));
}

// Drowning on foot differs from drowning in a car: the cash background stays, the player's
// animator gets its death flag, and the followed car is not frozen.
TEST_F(OutcomeTest, TheOnFootPlayerInWaterKeepsTheCashBackground) {
  Put(At("Player"), WaterOf(4));
  engine_.StepFrames(3);
  EXPECT_TRUE(ShownInHierarchy("Canvas/WastedPanel"));
  EXPECT_EQ(engine::GameTime::Scale(), 0.0f);
  EXPECT_FALSE(ShownInHierarchy("Canvas/PauseButton"));
  EXPECT_TRUE(ShownInHierarchy("Canvas/CashBg"));
  EXPECT_TRUE(At("Player").GetComponent<engine::Animator>()->GetBool("isDead"));
  EXPECT_TRUE(Playing("Stunts/Stunt4/WaterZone"));
  // The car was not in the water.
  EXPECT_FALSE(Frozen(0));
}

class WinCashTest : public OpenWorldTest {
 protected:
  void SetUp() override {
    Prefs().SetInt("Cash", 5000);
    Enter();
  }
  std::string Figure() { return TextOf("Canvas/WinPanel/ScoreText"); }
};

// The panel pays 500 after 1 s and the figure then counts up. Doubling at 2 s pays at once (5000 +
// 500 + 500 = 6000), but the running count-up overwrites the figure and ends at 500. Doubling
// again after it has ended pays 500 more, and now the figure stays at 1000.
TEST_F(WinCashTest, DoubleRewardDuringTheCountUpPaysButTheFigureEndsAt500) {
  Manager().ActivityCompleted(0.0f);
  Wait(2.0);
  ASSERT_NE(Figure(), "500");
  Score().DoubleReward();
  EXPECT_EQ(Prefs().GetInt("Cash"), 6000);
  Wait(4.0);
  EXPECT_EQ(Figure(), "500");
  Score().DoubleReward();
  EXPECT_EQ(Figure(), "1000");
  EXPECT_EQ(Prefs().GetInt("Cash"), 6500);
  EXPECT_EQ(TextOf("Canvas/CashBg/CashText"), "6500");
}

TEST_F(WinCashTest, EveryShowingOfTheWinPanelPaysAndTheSumSaturates) {
  Manager().ActivityCompleted(0.0f);
  Wait(5.0);
  Manager().ActivityCompleted(0.0f);
  Wait(5.0);
  EXPECT_EQ(Prefs().GetInt("Cash"), 6000);
  // With 100 left below the largest int, the 500 would overflow by 400; the balance must stop at
  // the maximum and not wrap to a negative one.
  Prefs().SetInt("Cash", std::numeric_limits<int>::max() - 100);
  Manager().ActivityCompleted(0.0f);
  // The payment comes 1 s after the panel, so 1.5 s is enough; the count-up need not finish.
  Wait(1.5);
  EXPECT_EQ(Prefs().GetInt("Cash"), std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace game::testing
