// The long-drive car's fuel: the burn at any frame rate, the gauge, the fuel states, petrol
// cans, buying fuel (timed and at a station) and the saved level.
#include "LongDriveCarFixture.h"

#include "engine/core/Color.h"
#include "engine/scene/SceneObject.h"
#include "platform/ads/FullScreenAd.h"
#include "platform/device/SimulatedDevice.h"

#include <gtest/gtest.h>

#include <limits>

namespace game::testing {
namespace {

// Colours are compared exactly, so these have to match the game's own values; the yellow, for one,
// is 255, 235, 4 and not a pure yellow.
const engine::Color kRed = engine::Color::FromRgb255(255, 0, 0);
const engine::Color kYellow = engine::Color::FromRgb255(255, 235, 4);
const engine::Color kGreen = engine::Color::FromRgb255(0, 255, 0);
const engine::Color kWhite = engine::Color::FromRgb255(255, 255, 255);

// A car that starts from `litres` saved, with its engine off and at rest (nothing burns):
// it settles on its springs while the player is on foot, then the player gets in.
struct Parked : LongDriveCar {
  explicit Parked(float litres, Tune tune = {}) : LongDriveCar(std::move(tune)) {
    // Written before Load, because the tank reads the saved level when the scene starts.
    Prefs().SetFloat("SavedFuelValue", litres);
    Load();
    seat->isExit = true;
    engine.StepSeconds(2.5);
    seat->isExit = false;
    // One frame in the seat brings the gauge, the texts and the fuel state up to date before the
    // test looks at them.
    engine.Step();
  }
  engine::Color Fill() { return At("FuelGauge/Fill").GetComponent<engine::Image>()->GetColor(); }
  std::string Warning() { return TextAt("WarningText").Value(); }
  engine::Color WarningColour() { return TextAt("WarningText").GetColor(); }
};

TEST(VehicleFuel, TenSecondsInTheCarBurnFiveLitresAtAnyFrameRate) {
  // The burn is 0.5 L a second, so 10 s cost 5 L. If it were counted per frame, 30 fps would burn
  // half as much as 60 fps and 144 fps 2.4 times as much.
  for (double fps : {60.0, 30.0, 144.0}) {
    LongDriveCar drive({}, fps);
    drive.Load();
    // Being in the seat is not enough to burn fuel; the engine has to run as well.
    drive.vehicle->StartEngine();
    drive.engine.StepSeconds(10.0);
    EXPECT_EQ(drive.TextAt("FuelText").Value(), "Fuel: 95.0% - 95.0L / 100.0L") << fps << " fps";
    // The vehicle controller keeps a fuel level of its own, which has to follow the tank's.
    EXPECT_NEAR(drive.vehicle->Fuel(), 95.0f, 0.05f);
    EXPECT_TRUE(drive.vehicle->UsesFuel());
    EXPECT_FLOAT_EQ(drive.vehicle->FuelCapacity(), 100.0f);
  }
}

TEST(VehicleFuel, OnFootTheLevelStaysPutEvenWithTheEngineRunning) {
  LongDriveCar drive;
  drive.Load();
  drive.vehicle->StartEngine();
  drive.seat->isExit = true;
  // With the key gone, any save during the next ten seconds would bring it back and be noticed.
  drive.Prefs().DeleteKey("SavedFuelValue");
  drive.engine.StepSeconds(10.0);  // past frame 300: no periodic save on foot
  EXPECT_FLOAT_EQ(drive.fuel->currentFuel, 100.0f);
  EXPECT_FALSE(drive.Prefs().HasKey("SavedFuelValue"));
}

TEST(VehicleFuel, PricesAndGaugeColoursAtTheirEdges) {
  struct Case {
    float litres;
    int cost;
    engine::Color fill;
  };
  // Half a tank or more costs 250 and less costs 500, so 50.0 is on the cheap side. The colour
  // limits belong to the lower colour: red up to and including 10, yellow up to and including 25,
  // green above.
  const Case cases[] = {{50.0f, 250, kGreen}, {49.9f, 500, kGreen}, {25.0f, 500, kYellow}, {25.1f, 500, kGreen},
                        {10.0f, 500, kRed},   {10.1f, 500, kYellow}};
  for (const Case& c : cases) {
    Parked car(c.litres);
    EXPECT_EQ(car.fuel->GetRefuelCost(), c.cost) << c.litres;
    EXPECT_EQ(car.Fill(), c.fill) << c.litres;
  }
}

TEST(VehicleFuel, TheStationMessageAtItsEdges) {
  struct Case {
    float litres;
    int cash;
    const char* text;
    engine::Color colour;
    bool button;
  };
  // The tests come in order: a full tank first, then the cash, then the low mark. That is why 20 L
  // with 499 in cash reports the missing money and not the low fuel, and offers no button.
  const Case cases[] = {
      {95.0f, 5000, "Fuel Tank is Full!", kGreen, false},
      {94.9f, 5000, "Welcome to Fuel Station - Cost: $250", kWhite, true},
      {20.0f, 5000, "Low Fuel - Refuel Cost: $500", kRed, true},
      {20.0f, 499, "Cash Not Available! Need $500", kRed, false},
  };
  for (const Case& c : cases) {
    // The station's low mark is its own 20 %, whatever the warning's threshold.
    Parked car(c.litres, [](VehicleFuelController& f, CarController&) { f.lowFuelWarningThreshold = 5.0f; });
    // Set after the car is built, since its constructor resets process-wide state.
    PrefsManager::CashPref(c.cash);
    // The argument matches the level at which the cases above count the tank as full, so 95.0 is
    // refused and 94.9 still gets an offer.
    car.fuel->ShowFuelStationUI(95.0f);
    EXPECT_EQ(car.Warning(), c.text) << c.litres;
    EXPECT_EQ(car.WarningColour(), c.colour) << c.litres;
    EXPECT_EQ(car.At("RefuelButton").ActiveSelf(), c.button) << c.litres;
  }
}

TEST(VehicleFuel, ASavedEmptyTankStopsTheCarOnTheFirstDrivingFrameUntilFiveLitresAreBack) {
  // The engine is set to run from the start, so that finding it off below shows that the empty
  // tank stopped it.
  LongDriveCar car([](VehicleFuelController& f, CarController&) { f.carController->engineRunningAtStart = true; });
  car.Prefs().SetFloat("SavedFuelValue", 0.0f);
  car.Load();
  EXPECT_TRUE(car.fuel->IsOutOfFuel());
  EXPECT_FALSE(car.vehicle->EngineRunning());
  EXPECT_FALSE(car.vehicle->CanControl());
  // The cans can be picked up only while the car is dry, so their colliders come on with the stop.
  EXPECT_EQ(car.CanCollidersEnabled(), 2);
  EXPECT_EQ(car.TextAt("WarningText").Value(), "OUT OF FUEL! Car stopped. Need minimum 5L to start.");
  EXPECT_EQ(car.TextAt("WarningText").GetColor(), kRed);
  EXPECT_TRUE(car.At("LowFuelWarning").ActiveSelf());
  EXPECT_TRUE(car.Logged("Car stopped due to no fuel!"));
  EXPECT_TRUE(car.Logged("Enabled 2 petrol can colliders"));
  // The sound belongs to the moment of running dry, so it is played once and not for every frame
  // without fuel.
  ASSERT_EQ(car.At("Car/Warnings").GetComponent<engine::AudioSource>()->OneShots().size(), 1u);

}

TEST(VehicleFuel, OutOfFuelTheCarMovesAgainFromFiveLitres) {
  for (float litres : {4.9f, 5.0f}) {
    Parked car(0.0f);
    car.fuel->AddFuel(litres);
    // Adding fuel changes the level, while the out-of-fuel state is worked out again in the next
    // frame.
    car.engine.Step();
    const bool restored = litres >= 5.0f;
    EXPECT_EQ(car.fuel->IsOutOfFuel(), !restored) << litres;
    EXPECT_EQ(car.vehicle->CanControl(), restored) << litres;
    EXPECT_FALSE(car.vehicle->EngineRunning());  // a restore does not start the engine
    EXPECT_EQ(car.CanCollidersEnabled(), restored ? 0 : 2) << litres;
    EXPECT_EQ(car.Logged("Car can start again!"), restored) << litres;
  }
}

TEST(VehicleFuel, APetrolCanAfterRunningDryRestoresTheCarAndWarnsAgainAtTwentyPercent) {
  Parked car(0.0f);
  car.fuel->FillPetrolByCan();
  EXPECT_FLOAT_EQ(car.fuel->currentFuel, 20.0f);
  EXPECT_FLOAT_EQ(car.vehicle->Fuel(), 20.0f);
  EXPECT_EQ(car.CanCollidersEnabled(), 0);
  EXPECT_FLOAT_EQ(car.Prefs().GetFloat("SavedFuelValue", -1.0f), 20.0f);
  EXPECT_TRUE(car.Logged("Fuel added from Fuel can! Current fuel: 20.0L (+20L)"));
  // The can changes the level, the store and the colliders at once, but the car stays marked as
  // out of fuel until the next frame has looked at the new level.
  EXPECT_TRUE(car.fuel->IsOutOfFuel());

  car.engine.Step();
  EXPECT_FALSE(car.fuel->IsOutOfFuel());
  // The can leaves exactly 20 L, which counts as low, so the restored car goes straight from the
  // empty state into the low-fuel warning.
  EXPECT_TRUE(car.fuel->WarningShown());
  EXPECT_EQ(car.Warning(), "LOW FUEL WARNING! Fuel is running low.");
  EXPECT_EQ(car.WarningColour(), kYellow);
  const auto& shots = car.At("Car/Warnings").GetComponent<engine::AudioSource>()->OneShots();
  ASSERT_FALSE(shots.empty());
  EXPECT_EQ(shots.back().clip.name, "low_fuel");

  // A second can brings the tank to 40 L, above the warning's limit, and the next frame takes the
  // warning down.
  car.fuel->FillPetrolByCan();
  car.engine.Step();
  EXPECT_FALSE(car.fuel->WarningShown());
  EXPECT_FALSE(car.At("LowFuelWarning").ActiveSelf());
}

TEST(VehicleFuel, ATimedRefuelDeliversOverTwoAndAHalfSecondsAndChargesThePriceOfTheLevelBefore) {
  Parked car(40.0f);
  // Buying fuel is the activity at this step, so the finished refuel moves the counter on from 2
  // to 3.
  PrefsManager::LongDrivePref(2);
  car.ButtonAt("RefuelButton").Tap();
  EXPECT_TRUE(car.fuel->IsRefueling());
  car.engine.StepSeconds(1.25);
  EXPECT_FALSE(car.ButtonAt("RefuelButton").Interactable());
  // The delivery is 50 L in 2.5 s, or 20 L a second, so half the time gives 40 + 25 = 65 L.
  EXPECT_NEAR(car.fuel->currentFuel, 65.0f, 0.5f);
  car.ButtonAt("RefuelButton").Tap();  // during the delivery: nothing more
  // Together with the first wait this makes 2.55 s, just past the end of the delivery, when the
  // payment and the save take place.
  car.engine.StepSeconds(1.3);
  EXPECT_FALSE(car.fuel->IsRefueling());
  EXPECT_FLOAT_EQ(car.fuel->currentFuel, 90.0f);
  EXPECT_EQ(car.Cash(), 4500);  // bought at 40 %: 500, although it ends at 90 %
  EXPECT_FLOAT_EQ(car.Prefs().GetFloat("SavedFuelValue", -1.0f), 90.0f);
  EXPECT_EQ(PrefsManager::LongDrivePref(), 3);
  EXPECT_EQ(car.TextAt("CashText").Value(), "4500");
  EXPECT_TRUE(car.Logged("Cash deducted: 500. Remaining cash: 4500"));
  EXPECT_TRUE(car.Logged("Refueled! Current fuel: 90.0L"));

  car.ButtonAt("RefuelButton").Tap();  // from 90 L: the half-tank price, the tank full
  car.engine.StepSeconds(2.6);
  // The 50 L on offer would make 140; the tank stops at its capacity and the price is not reduced
  // for that.
  EXPECT_FLOAT_EQ(car.fuel->currentFuel, 100.0f);
  EXPECT_EQ(car.Cash(), 4250);
  EXPECT_EQ(PrefsManager::LongDrivePref(), 3);  // activity 2 is behind
  EXPECT_FALSE(car.ButtonAt("RefuelButton").Interactable());
}

TEST(VehicleFuel, FuelAddedDuringATimedRefuelIsKept) {
  Parked car(10.0f);
  car.fuel->StartRefuel();
  car.engine.StepSeconds(1.0);
  // The delivery has to add to the current level in steps. If it moved the level from 10 towards a
  // fixed 60, the can's 20 L would be overwritten.
  car.fuel->FillPetrolByCan();
  car.engine.StepSeconds(2.0);
  EXPECT_FLOAT_EQ(car.fuel->currentFuel, 80.0f);  // 10 + 50 delivered + 20 from the can
  EXPECT_EQ(car.Cash(), 4500);
}

TEST(VehicleFuel, TheStoreNeverHoldsFuelATimedRefuelHasNotBeenPaidFor) {
  Parked car(10.0f);
  auto saved = [&] { return car.Prefs().GetFloat("SavedFuelValue", -1.0f); };
  car.fuel->StartRefuel();
  car.engine.StepSeconds(1.0);
  // After one second about 20 of the 50 L have arrived, so the tank holds some 30 L while the
  // money is still untouched. The check makes sure that there is unpaid fuel to leave out.
  ASSERT_GT(car.fuel->currentFuel, 25.0f);
  car.engine.PostSuspend(true);  // the pause saves, and so do a lost focus and every 300th frame
  car.engine.Step();
  EXPECT_FLOAT_EQ(saved(), 10.0f) << "delivered, not yet paid";
  car.engine.PostSuspend(false);
  car.engine.Step();
  car.fuel->FillPetrolByCan();  // free fuel is saved at once
  // The saved level is the 10 L from before plus the can's 20 L. The tank itself holds more by
  // now, but the part from the refuel is not counted until it is paid.
  EXPECT_FLOAT_EQ(saved(), 30.0f);
  EXPECT_EQ(car.Cash(), 5000);
  car.engine.StepSeconds(2.0);
  EXPECT_FLOAT_EQ(saved(), 80.0f);
  EXPECT_EQ(car.Cash(), 4500);

  // A drive left in the middle of a refuel keeps what it had before it, and pays nothing.
  car.ButtonAt("RefuelButton").Tap();
  // Half a second delivers about 10 L, so the tank is near 90 L when the scene goes away.
  car.engine.StepSeconds(0.5);
  car.engine.RequestSceneLoad("Drive");
  car.engine.Step();
  // The car saves its level when it is destroyed, and that save must leave out the unpaid part
  // too. The component pointers are stale from here on, so the test reads just the store and the
  // cash.
  EXPECT_FLOAT_EQ(saved(), 80.0f);
  EXPECT_EQ(car.Cash(), 4500);
}

TEST(VehicleFuel, ARefuelThatCouldNotEndOrDeliversNothingIsRefused) {
  // The first pass sets the speed to zero, which would keep the delivery going for ever; the
  // second sets the amount to zero, which would take money for no fuel.
  for (int broken = 0; broken < 2; ++broken) {
    Parked car(40.0f, [broken](VehicleFuelController& f, CarController&) {
      (broken == 0 ? f.refuelSpeed : f.refuelAmount) = 0.0f;
    });
    car.fuel->StartRefuel();
    car.engine.StepSeconds(3.0);
    EXPECT_FALSE(car.fuel->IsRefueling());
    EXPECT_FLOAT_EQ(car.fuel->currentFuel, 40.0f);
    EXPECT_EQ(car.Cash(), 5000);
    EXPECT_TRUE(car.log.Contains(engine::LogLevel::Warning, "Refuel refused"));
    car.vehicle->StartEngine();
    car.engine.StepSeconds(2.0);
    // Two seconds at 0.5 L a second use 1 L. A refusal that left the tank in its refuelling state
    // would show up here.
    EXPECT_NEAR(car.fuel->currentFuel, 39.0f, 0.05f);  // the burn goes on
  }
}

TEST(VehicleFuel, NotEnoughCashForATimedRefuelShowsThePanelForThreeSeconds) {
  Parked car(40.0f);
  // One short of the 500 that a tank below half costs.
  PrefsManager::CashPref(499);
  car.fuel->StartRefuel();
  EXPECT_FALSE(car.fuel->IsRefueling());
  EXPECT_EQ(car.Warning(), "Cash Not Available! Need $500");
  EXPECT_TRUE(car.At("CashNotAvailablePanel").ActiveSelf());
  EXPECT_TRUE(car.At("LowFuelWarning").ActiveSelf());
  // The message about cash borrows the object of the low-fuel warning, but does not count as that
  // warning, which has its own state.
  EXPECT_FALSE(car.fuel->WarningShown());
  // 2.9 s and then 3.1 s in total lie on either side of the panel's three seconds.
  car.engine.StepSeconds(2.9);
  EXPECT_TRUE(car.At("CashNotAvailablePanel").ActiveSelf());
  car.engine.StepSeconds(0.2);
  EXPECT_FALSE(car.At("CashNotAvailablePanel").ActiveSelf());
  EXPECT_EQ(car.Cash(), 499);
}

TEST(VehicleFuel, DrivingIntoAStationFillsTheTankForTheStationPrice) {
  Parked car(30.0f);
  car.At("Car").GetTransform().SetPosition(glm::vec3(0.0f, 0.1f, 40.0f));
  // The car was placed in the zone without driving there, so it gets two frames for the zone to
  // notice it and for the offer to appear.
  car.engine.StepFrames(2);
  EXPECT_TRUE(car.fuel->IsAtFuelStation());
  EXPECT_EQ(car.Warning(), "Welcome to Fuel Station - Cost: $500");
  EXPECT_TRUE(car.At("RefuelButton").ActiveSelf());
  car.ButtonAt("RefuelButton").Tap();
  // At a station the same button fills the tank at once, without the timed delivery: 70 L here,
  // for the price of a tank below half.
  EXPECT_FLOAT_EQ(car.fuel->currentFuel, 100.0f);
  EXPECT_EQ(car.Cash(), 4500);
  EXPECT_FLOAT_EQ(car.Prefs().GetFloat("SavedFuelValue", -1.0f), 100.0f);
  EXPECT_TRUE(car.Logged("Refueled at fuel station!"));
  car.engine.Step();
  EXPECT_EQ(car.Warning(), "Fuel Tank is Full!");
  EXPECT_FALSE(car.At("RefuelButton").ActiveSelf());

  car.At("Car").GetTransform().SetPosition(glm::vec3(0.0f, 0.1f, 0.0f));
  car.engine.StepFrames(2);
  EXPECT_FALSE(car.fuel->IsAtFuelStation());
  EXPECT_FALSE(car.At("Stations/Station0").GetComponent<FuelStation>()->CarInRange());
  EXPECT_TRUE(car.At("RefuelButton").ActiveSelf()) << "away from the station the timed refuel is offered again";
}

TEST(VehicleFuel, ATankOfNoCapacityReadsEmptyRatherThanNotANumber) {
  Parked car(30.0f, [](VehicleFuelController& f, CarController&) { f.maxFuelCapacity = 0.0f; });
  // Dividing the level by a capacity of zero would give no number at all, so the percentage is
  // fixed at 0 and the tank counts as empty.
  EXPECT_FLOAT_EQ(car.fuel->GetFuelPercentage(), 0.0f);
  EXPECT_EQ(car.TextAt("FuelText").Value(), "Fuel: 0.0% - 0.0L / 0.0L");
  EXPECT_TRUE(car.fuel->IsOutOfFuel());
}

TEST(VehicleFuel, ASavedLevelThatIsNotANumberIsIgnored) {
  // Neither value could be clamped or burned down sensibly, so the start ignores it, warns, and
  // begins with a full tank.
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    Parked car(bad);
    EXPECT_FLOAT_EQ(car.fuel->currentFuel, 100.0f);
    EXPECT_TRUE(car.log.Contains(engine::LogLevel::Warning, "Saved fuel level"));
  }
  Parked over(250.0f);
  EXPECT_FLOAT_EQ(over.fuel->currentFuel, 100.0f);  // clamped into the tank
}

TEST(VehicleFuel, SavedEveryThreeHundredthDrivingFrameOnPauseAndOnFocusLoss) {
  LongDriveCar drive;
  drive.Load();
  while (drive.engine.GetClock().FrameCount() % 300 != 299) drive.engine.Step();
  // The loop above stops one frame before a multiple of 300. The key is removed there, so the very
  // next frame has to write it again.
  drive.Prefs().DeleteKey("SavedFuelValue");
  drive.engine.Step();
  EXPECT_TRUE(drive.Prefs().HasKey("SavedFuelValue"));

  drive.Prefs().DeleteKey("SavedFuelValue");
  drive.engine.PostSuspend(true);
  drive.engine.Step();
  EXPECT_TRUE(drive.Prefs().HasKey("SavedFuelValue"));
  drive.engine.PostSuspend(false);
  drive.engine.Step();
  // Removed after the return to the foreground has been handled, so that only the loss of focus
  // can bring the key back.
  drive.Prefs().DeleteKey("SavedFuelValue");
  drive.engine.PostFocus(false);
  drive.engine.Step();
  EXPECT_TRUE(drive.Prefs().HasKey("SavedFuelValue"));
}

TEST(VehicleFuel, TheLevelSavedOnDestroyIsReadByTheNextScene) {
  LongDriveCar drive;
  drive.Load();
  drive.vehicle->StartEngine();
  drive.engine.StepSeconds(4.0);
  // Four seconds burn about 2 L, which leaves a level clearly different from a full tank.
  const float left = drive.fuel->currentFuel;
  drive.engine.RequestSceneLoad("Drive");
  drive.engine.Step();
  // The reload destroyed the old car, so the pointers are looked up again; the frame after that
  // runs the new car's start, which reads the saved level.
  drive.Find();
  drive.engine.Step();
  // A full tank here would mean that the saved level was not read.
  EXPECT_NE(drive.fuel->currentFuel, 100.0f);
  EXPECT_NEAR(drive.fuel->currentFuel, left, 0.01f);
  EXPECT_FLOAT_EQ(drive.Prefs().GetFloat("SavedFuelValue", -1.0f), drive.fuel->currentFuel);
}

// On the phone no frame runs while the game is away: neither the phone in the background
// nor a full-screen ad that holds the application paused burns fuel.
TEST(VehicleFuel, NothingBurnsWhileTheApplicationIsInTheBackgroundOrBehindAnAd) {
  LongDriveCar drive;
  drive.Load();
  drive.vehicle->StartEngine();
  drive.engine.StepSeconds(2.0);
  const float before = drive.fuel->currentFuel;
  drive.engine.PostSuspend(true);
  drive.engine.StepSeconds(10.0);
  drive.engine.PostSuspend(false);
  drive.engine.Step();
  // One frame of burning is allowed for the return, 0.5 / 60 or about 0.008 L. Ten seconds of it
  // would have cost 5 L.
  EXPECT_NEAR(drive.fuel->currentFuel, before, 0.5f / 60 + 1e-4f);

  std::shared_ptr<platform::LoadedInterstitialAd> ad;
  platform::LoadedInterstitialAd::Load(
      "unit", {}, [&](std::shared_ptr<platform::LoadedInterstitialAd> loaded, std::shared_ptr<platform::AdLoadFailure>) {
        // The ad is handed over by a posted task that runs while the engine is stepped below, so
        // the variable it fills must live until then.
        drive.engine.Post([&ad, loaded] { ad = loaded; });
      });
  drive.engine.StepSeconds(2.0);
  ASSERT_TRUE(ad);
  // Taken after the wait for the ad, because the engine runs and burns fuel during that time.
  const float before_ad = drive.fuel->currentFuel;
  ad->Show();
  drive.engine.StepSeconds(5.0);  // the person closes the ad after 5 s
  drive.engine.StepFrames(2);
  EXPECT_FALSE(platform::SimulatedDevice::Current().Ads().Showing());
  // Three frames' worth, about 0.025 L, is allowed around the ad, against the 2.5 L that five
  // seconds of driving would burn.
  EXPECT_NEAR(drive.fuel->currentFuel, before_ad, 3 * 0.5f / 60 + 1e-4f);
}

}  // namespace
}  // namespace game::testing
