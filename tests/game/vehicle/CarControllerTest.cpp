// The long-drive car's damage: what a collision adds, the blow-up and its message, the paid
// repair, and the pointer to the nearest fuel station.
#include "LongDriveCarFixture.h"

#include "engine/physics/PhysicsBody.h"
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

// A long-drive car that starts with a chosen damage. The tune callback runs after currentDamage is
// set, so it can override that as well as other fields, and Load is called last so that the scene
// is built with these values.
struct Wreck : LongDriveCar {
  explicit Wreck(float damage = 0.0f, Tune tune = {})
      : LongDriveCar([damage, tune](VehicleFuelController& f, CarController& c) {
          c.currentDamage = damage;
          if (tune) tune(f, c);
        }) {
    Load();
  }
  // Both conditions are needed: the button can be tapped only when it is shown and also
  // interactable.
  bool RepairOffered() { return At("RepairButton").ActiveSelf() && ButtonAt("RepairButton").Interactable(); }
};

TEST(CarDamage, ACollisionAddsByItsRelativeSpeed) {
  struct Case {
    float speed;
    float damage;
  };
  // The cases sit on the limits: a speed of 5 or more adds 10, one above 1 but below 5 adds 5, and
  // exactly 1 adds nothing. Beyond 5 the speed no longer matters, so 40 also adds 10.
  for (const Case c : {Case{5.0f, 10.0f}, Case{4.9f, 5.0f}, Case{1.0f, 0.0f}, Case{1.001f, 5.0f}, Case{40.0f, 10.0f}}) {
    Wreck car;
    car.Collide(c.speed);
    EXPECT_FLOAT_EQ(car.damage->GetCurrentDamage(), c.damage) << c.speed;
    EXPECT_FLOAT_EQ(car.At("DamageSlider").GetComponent<engine::Slider>()->Value(), c.damage) << c.speed;
  }
}

TEST(CarDamage, TheRepairButtonShowsAboveFive) {
  Wreck car;
  EXPECT_FALSE(car.At("RepairButton").ActiveSelf());
  // Each hit at speed 3 adds 5. The first brings the damage to exactly 5, which is not yet above
  // the limit; the second makes it 10.
  car.Collide(3.0f);
  EXPECT_FALSE(car.RepairOffered());
  car.Collide(3.0f);
  EXPECT_TRUE(car.RepairOffered());
  EXPECT_FLOAT_EQ(car.At("DamageSlider").GetComponent<engine::Slider>()->Max(), 100.0f);
}

TEST(CarDamage, NinetyFiveBlowsTheCarUpAndTheManagerHearsOfItThreeSecondsLater) {
  {
    // A hit at speed 0.5 adds nothing, so the damage stays at 94.9, just under the blow-up limit.
    Wreck below(94.9f);
    below.Collide(0.5f);
    EXPECT_FALSE(below.damage->IsCarDestroyed());
  }

  Wreck car(90.0f);
  // 90 + 5 gives exactly 95, so reaching the limit is enough.
  car.Collide(3.0f);
  EXPECT_TRUE(car.damage->IsCarDestroyed());
  EXPECT_TRUE(car.At("Car/Explosion").ActiveSelf());
  EXPECT_TRUE(car.At("Car/Explosion").GetComponent<engine::ParticleSystem>()->IsPlaying());
  EXPECT_TRUE(car.At("Car/Boom").GetComponent<engine::AudioSource>()->IsPlaying());
  EXPECT_TRUE(car.At("Car").GetComponent<engine::PhysicsBody>()->IsKinematic());
  EXPECT_FALSE(car.At("RepairButton").ActiveSelf());
  car.Collide(10.0f);  // no more damage once blown up
  EXPECT_FLOAT_EQ(car.damage->GetCurrentDamage(), 95.0f);

  // 2.9 s and then 0.2 s enclose the 3 s delay of the message; the 5 s after that show it is sent
  // once.
  car.engine.StepSeconds(2.9);
  EXPECT_EQ(car.receiver->carBlasts, 0);
  car.engine.StepSeconds(0.2);
  EXPECT_EQ(car.receiver->carBlasts, 1);
  car.engine.StepSeconds(5.0);
  EXPECT_EQ(car.receiver->carBlasts, 1);
}

TEST(CarDamage, DamageNeverPassesItsMaximum) {
  Wreck car(0.0f, [](VehicleFuelController&, CarController& c) { c.maxDamage = 60.0f; });
  // Ten hits of 10 would add up to 100, so both the cap at 60 and the blow-up limit of 95 would be
  // passed if the sum were not held back.
  for (int i = 0; i < 10; ++i) car.Collide(8.0f);
  EXPECT_FLOAT_EQ(car.damage->GetCurrentDamage(), 60.0f);
  EXPECT_FALSE(car.damage->IsCarDestroyed());  // it blows up at 95, not at the maximum
}

TEST(CarDamage, ARepairCostsTwoHundredAfterTwoSecondsAndIsRefusedBelowIt) {
  {
    Wreck poor(30.0f);
    // One below the cost of 200. The balance is set after the car is loaded, and the refusal must
    // leave cash and damage as they were.
    PrefsManager::CashPref(199);
    poor.ButtonAt("RepairButton").Tap();
    EXPECT_TRUE(poor.At("InsufficientCashPanel").ActiveSelf());
    EXPECT_FALSE(poor.At("CarRepairingPanel").ActiveSelf());
    poor.engine.StepSeconds(3.1);
    EXPECT_FALSE(poor.At("InsufficientCashPanel").ActiveSelf());
    EXPECT_EQ(poor.Cash(), 199);
    EXPECT_FLOAT_EQ(poor.damage->GetCurrentDamage(), 30.0f);
  }
  Wreck car(30.0f);
  PrefsManager::CashPref(200);
  // The engine is killed first so that the end of the repair can be seen to bring it back.
  car.vehicle->KillEngine();
  car.ButtonAt("RepairButton").Tap();
  EXPECT_TRUE(car.At("CarRepairingPanel").ActiveSelf());
  car.ButtonAt("RepairButton").Tap();  // a second tap while it runs: no second charge
  // The charge falls 2 s after the first tap: at 1.9 s the cash is untouched, at 2.1 s it is taken
  // together with the damage. A second charge could not be covered by the 200 available.
  car.engine.StepSeconds(1.9);
  EXPECT_EQ(car.Cash(), 200);
  car.engine.StepSeconds(0.2);
  EXPECT_EQ(car.Cash(), 0);
  EXPECT_FLOAT_EQ(car.damage->GetCurrentDamage(), 0.0f);
  EXPECT_FALSE(car.At("CarRepairingPanel").ActiveSelf());
  EXPECT_FALSE(car.At("RepairButton").ActiveSelf());
  EXPECT_FALSE(car.vehicle->Killed());
  EXPECT_EQ(car.receiver->cashUpdates, 1);
  EXPECT_TRUE(car.At("Car/CashSpend").GetComponent<engine::AudioSource>()->IsPlaying());
}

TEST(CarDamage, ARepairOfACarThatBlowsUpMeanwhileChargesNothing) {
  {
    Wreck car(30.0f);
    car.ButtonAt("RepairButton").Tap();
    car.engine.StepSeconds(1.0);
    // 30 plus six hits of 10 is 90, and the seventh passes 95, so the car blows up halfway through
    // the repair.
    for (int i = 0; i < 7; ++i) car.Collide(10.0f);
    ASSERT_TRUE(car.damage->IsCarDestroyed());
    // Brings the time since the tap to 2.5 s, past the point where the repair would have charged.
    // The running repair has to look at the car's state again before it takes the money.
    car.engine.StepSeconds(1.5);
    EXPECT_EQ(car.Cash(), 5000);
    EXPECT_FALSE(car.At("CarRepairingPanel").ActiveSelf());
    EXPECT_TRUE(car.damage->IsCarDestroyed());
    car.engine.StepSeconds(1.6);  // 3 s after the blow-up
    EXPECT_EQ(car.receiver->carBlasts, 1);
    // A tap on a wrecked car does nothing but the interstitial.
    car.damage->RepairCar();
    car.engine.StepSeconds(2.5);
    EXPECT_EQ(car.Cash(), 5000);
  }
  Wreck intact;
  // An undamaged car has nothing to repair, so the call opens no panel and costs nothing.
  intact.damage->RepairCar();
  intact.engine.StepSeconds(2.5);
  EXPECT_EQ(intact.Cash(), 5000);
  EXPECT_FALSE(intact.At("CarRepairingPanel").ActiveSelf());
}

TEST(CarDamage, NegativeRepairsAndCostsAreRefused) {
  Wreck car(30.0f);
  car.damage->RepairCar(-10.0f);
  EXPECT_FLOAT_EQ(car.damage->GetCurrentDamage(), 30.0f);
  // Given an amount, RepairCar lowers the damage at once, 30 - 12.5 = 17.5, without the 2 s of the
  // paid repair.
  car.damage->RepairCar(12.5f);
  EXPECT_FLOAT_EQ(car.damage->GetCurrentDamage(), 17.5f);
  // A refused cost leaves the earlier one of 200 in force; a negative cost would turn a repair
  // into income.
  car.damage->SetRepairCost(-200);
  EXPECT_EQ(car.damage->GetRepairCost(), 200);
  EXPECT_TRUE(car.log.Contains(engine::LogLevel::Warning, "Repair of -10 refused"));
  EXPECT_TRUE(car.log.Contains(engine::LogLevel::Warning, "Repair cost -200 refused"));
}

TEST(CarDamage, ABlownUpCarCanBeBroughtBack) {
  Wreck car(94.0f);
  // 94 + 5 = 99 wrecks the car, which starts the 3 s message that ResetCar does not cancel.
  car.Collide(3.0f);
  ASSERT_TRUE(car.damage->IsCarDestroyed());
  car.damage->ResetCar();
  car.engine.Step();
  EXPECT_FALSE(car.damage->IsCarDestroyed());
  EXPECT_FLOAT_EQ(car.damage->GetCurrentDamage(), 0.0f);
  EXPECT_FALSE(car.At("Car/Explosion").ActiveSelf());
  EXPECT_FALSE(car.At("Car").GetComponent<engine::PhysicsBody>()->IsKinematic());
  car.engine.StepSeconds(3.5);
  EXPECT_EQ(car.receiver->carBlasts, 1);  // the pending message still comes
}

// Stations on a line ahead of the car, at the given distances along z.
struct Stations : LongDriveCar {
  // Loads a scene of its own with a bare car and a row of stations. The scene builder reads
  // distances_ through this, so the member has to be filled before the load in the constructor
  // body.
  explicit Stations(std::vector<float> distances) : LongDriveCar(), distances_(std::move(distances)) {
    engine.RegisterScene("Stations", [this](engine::Scene& scene) {
      engine::SceneObject& car = scene.CreateObject("Car");
      CarController& controller = car.AddComponent<CarController>();
      engine::SceneObject& root = scene.CreateObject("Stations");
      for (size_t i = 0; i < distances_.size(); ++i) {
        engine::SceneObject& station = root.CreateChild("Station" + std::to_string(i));
        station.GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, distances_[i]));
        station.CreateChild("Sign");
      }
      controller.fuelStationTriggersParent = root;
    });
    engine.LoadSceneNow("Stations");
    engine.Step();
    // Points damage at the controller of the newly loaded scene, which the tests then use.
    damage = At("Car").GetComponent<CarController>();
  }
  bool SignShown(int i) { return At("Stations/Station" + std::to_string(i) + "/Sign").ActiveSelf(); }
  std::vector<float> distances_;
};

TEST(CarDamage, TheNearestStationWithinFiftyShowsItsSignEverySecond) {
  // 50.01 is just out of range, while 50 and -50 are equally far from the car at the origin. The
  // limit itself counts as near, and a tie goes to the station listed first.
  Stations line({50.01f, 50.0f, -50.0f});
  EXPECT_FALSE(line.SignShown(0) || line.SignShown(1) || line.SignShown(2));
  // The first check runs one full interval after the start, not at the start, so at 0.9 s no sign
  // may show yet.
  line.engine.StepSeconds(0.9);
  EXPECT_FALSE(line.SignShown(1));
  line.engine.StepSeconds(0.2);  // one interval after the start
  EXPECT_FALSE(line.SignShown(0));
  EXPECT_TRUE(line.SignShown(1));  // exactly 50, and the earlier of two at the same distance
  EXPECT_FALSE(line.SignShown(2));
  EXPECT_EQ(line.damage->GetActiveFuelStationChild(), &line.At("Stations/Station1/Sign"));

  // From z = -200 the nearest station, at -50, is 150 away, so the next check must hide the sign
  // that was on.
  line.At("Car").GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, -200.0f));
  line.engine.StepSeconds(1.0);
  EXPECT_FALSE(line.SignShown(0) || line.SignShown(1) || line.SignShown(2));
  EXPECT_FALSE(line.damage->IsAnyFuelStationChildActive());
}

TEST(CarDamage, DisablingTheCarStopsTheStationChecksAndEnablingRestartsThem) {
  Stations line({10.0f});
  line.damage->SetEnabled(false);
  // Long enough for two checks, had disabling not stopped them.
  line.engine.StepSeconds(2.0);
  EXPECT_FALSE(line.SignShown(0));
  line.damage->SetEnabled(true);
  // Enabling begins a new one-second interval, so the sign can be expected only after a full
  // second.
  line.engine.StepSeconds(1.1);
  EXPECT_TRUE(line.SignShown(0));
  line.damage->DeactivateAllTriggerChildren();
  EXPECT_FALSE(line.SignShown(0));
  // With a single station the only valid index is 0; 3 must be ignored rather than reach past the
  // children.
  line.damage->ManuallyActivateTriggerChildren(3);  // no such station: nothing
  line.damage->ManuallyActivateTriggerChildren(0);
  EXPECT_TRUE(line.SignShown(0));
}

}  // namespace
}  // namespace game::testing
