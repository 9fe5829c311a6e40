// The car shop on the real open world: the buy panel, purchases with enough, exactly enough
// and too little cash, purchases that overlap, owned cars, the parking of unlocked cars at
// scene start, and the shop zones in both modes.
#include "engine/log/Log.h"
#include "game/missions/OpenWorldFixture.h"
#include "game/shop/CarsCustomization.h"
#include "game/shop/PlayerTriggerEnterEvent.h"
#include "game/state/PrefsManager.h"

#include <set>

namespace game::testing {
namespace {

// These paths must match the objects the scene builder creates, because the tests find the panel,
// its button and its texts by path alone.
const std::string kPanel = "Canvas/CarBuyPanel";
const std::string kBuy = "Canvas/CarBuyPanel/BuyButton";
const std::string kMessage = "Canvas/CarBuyPanel/MessageText";
const std::string kShortOfCash = "Canvas/NotEnoughCashPanel";
const std::string kAction = "Canvas/InventoryCanvas/ShopButton";
// The point the player is moved to in order to leave a shop zone, so it has to lie outside the
// zones; the action mode test expects the button to vanish here.
const glm::vec3 kAway{0.0f, 0.0f, 0.0f};

// SetUp loads the open world before each test, so a preference set in a test body comes after the
// scene has started. A test that needs unlocked cars at start uses CarShopStartTest instead.
class CarShopTest : public OpenWorldTest {
 protected:
  void SetUp() override { Enter(); }

  CarsCustomization& Shop() { return *At("Shop").GetComponent<CarsCustomization>(); }
  // With no stored balance this reads kCashDefault, and tests that skip SetCash count on that
  // default covering the price they pay.
  int Cash() { return Prefs().GetInt(keys::kCash, keys::kCashDefault); }
  void SetCash(int cash) { Prefs().SetInt(keys::kCash, cash); }
  // The index is zero-based while the stored key counts from one: car 0 is kept under
  // "Car1Unlock".
  int Unlock(int car) { return Prefs().GetInt(keys::CarUnlock(car), 0); }
  int Vibrations() { return engine_.App().VibrationCount(); }
  bool BuyInteractable() { return At(kBuy).GetComponent<engine::Button>()->Interactable(); }
  bool Marked(int car) { return ShownInHierarchy("BuyParticles/BuyParticle" + std::to_string(car)); }
  // Prices are read from the live component, so the expectations follow the scene's values. The
  // index is not checked and must lie within carPrices.
  int Price(int car) { return Shop().carPrices[static_cast<size_t>(car)]; }

  // Only starts a purchase: it opens the car's panel and taps the button. The charge and the
  // unlock come 3 s later, so the caller has to wait before checking them.
  void Buy(int car) {
    Shop().SelectCarNbr(car);
    Tap(kBuy);
  }
};

TEST_F(CarShopTest, OpeningThePanelShowsTheCarsPreviewInfoAndPrice) {
  Shop().SelectCarNbr(4);
  EXPECT_TRUE(ShownInHierarchy(kPanel));
  EXPECT_TRUE(ShownInHierarchy("CarPreviewStage/PreviewCars/PreviewCar4"));
  EXPECT_TRUE(ShownInHierarchy(kPanel + "/Details/CarInfos/CarInfo4"));
  EXPECT_EQ(TextOf(kPanel + "/PriceText"), "Price:  " + std::to_string(Price(4)) + " $");
  // The second selection follows without closing the panel, so the loop also proves that car 4's
  // preview and info are hidden again, not just that car 1's appear.
  Shop().SelectCarNbr(1);
  for (int i = 0; i < CarsCustomization::kCarCount; ++i) {
    EXPECT_EQ(ShownInHierarchy("CarPreviewStage/PreviewCars/PreviewCar" + std::to_string(i)), i == 1) << i;
    EXPECT_EQ(ShownInHierarchy(kPanel + "/Details/CarInfos/CarInfo" + std::to_string(i)), i == 1) << i;
  }
  EXPECT_TRUE(BuyInteractable());
}

TEST_F(CarShopTest, CashEqualToThePriceBuysTheCarAndLeavesZeroThreeSecondsLater) {
  // Exactly the price is the lowest balance that buys; the test with one less is refused at the
  // tap.
  SetCash(Price(0));
  Buy(0);
  // Car 0's key is "Car1Unlock"; it is saved with the price taken, 3 s after the tap.
  EXPECT_EQ(Prefs().GetInt("Car1Unlock", 0), 0);
  EXPECT_EQ(Cash(), Price(0));
  EXPECT_FALSE(BuyInteractable());
  EXPECT_EQ(TextOf(kMessage), "Please Wait, Your Transection Is Processed...");
  EXPECT_TRUE(Marked(0));
  // 2.95 s and then 0.1 s put the two groups of checks on either side of the 3 s charge, so money,
  // unlock flag, buy mark and car entry are seen to change together.
  Wait(2.95);
  EXPECT_EQ(Cash(), Price(0));
  EXPECT_EQ(Unlock(0), 0);
  EXPECT_FALSE(ShownInHierarchy("Cars/Car0/Entry"));
  Wait(0.1);
  EXPECT_EQ(Cash(), 0);
  EXPECT_EQ(Unlock(0), 1);
  EXPECT_EQ(TextOf("Canvas/CashBg/CashText"), "0");
  EXPECT_EQ(TextOf(kMessage), "Congradulations! You Have Unlocked New Car");
  EXPECT_TRUE(At("Shop/RewardSound").GetComponent<engine::AudioSource>()->IsPlaying());
  EXPECT_FALSE(Marked(0));
  EXPECT_TRUE(ShownInHierarchy("Cars/Car0/Entry"));
  Wait(3.0);
  EXPECT_EQ(TextOf(kMessage), "");
  EXPECT_EQ(Vibrations(), 0);
}

TEST_F(CarShopTest, CashOneBelowThePriceVibratesAndLeavesTheButtonInteractable) {
  SetCash(Price(2) - 1);
  Buy(2);
  EXPECT_EQ(Vibrations(), 1);
  EXPECT_TRUE(ShownInHierarchy(kShortOfCash));
  EXPECT_TRUE(BuyInteractable());
  EXPECT_EQ(Unlock(2), 0);
  // Waits past the moment a charge would fall, which shows that the refused tap started no
  // purchase at all.
  Wait(3.5);
  EXPECT_EQ(Cash(), Price(2) - 1);
  EXPECT_TRUE(Marked(2));
}

TEST_F(CarShopTest, TheChargeStandsStillAtTimeScaleZero) {
  Buy(1);
  // The 10 s waited at scale zero add nothing to the purchase's 3 s delay, so the full delay still
  // has to pass once the scale is back at 1.
  engine::GameTime::SetScale(0.0f);
  Wait(10.0);
  EXPECT_EQ(Cash(), keys::kCashDefault);
  EXPECT_EQ(Unlock(1), 0) << "a purchase that has not ended owns nothing";
  engine::GameTime::SetScale(1.0f);
  Wait(3.05);
  EXPECT_EQ(Cash(), keys::kCashDefault - Price(1));
}

TEST_F(CarShopTest, AnotherPanelOpenedDuringThePurchaseDoesNotChangeWhatIsBoughtOrCharged) {
  Buy(0);
  // 1.0 s and 2.1 s add up to 3.1 s, just past car 0's charge, with car 3's panel opened in
  // between. The purchase must keep the car it began with instead of reading the selection when it
  // ends.
  Wait(1.0);
  Shop().SelectCarNbr(3);
  Wait(2.1);
  EXPECT_EQ(Cash(), keys::kCashDefault - Price(0));
  EXPECT_FALSE(Marked(0));
  EXPECT_TRUE(Marked(3));
  EXPECT_EQ(Unlock(0), 1);
  EXPECT_EQ(Unlock(3), 0);
  EXPECT_EQ(TextOf(kPanel + "/PriceText"), "Price:  " + std::to_string(Price(3)) + " $");
}

TEST_F(CarShopTest, ASecondPurchaseTheCashNoLongerCoversIsRefusedAtItsCharge) {
  // The balance covers car 3 alone. Both taps are accepted because cash is compared at the tap but
  // taken 3 s later, so the balance has to be compared again at each charge to keep it from going
  // negative.
  SetCash(Price(3));
  Buy(3);
  Buy(2);  // passes its own test: the first price is not taken yet
  EXPECT_EQ(Unlock(2), 0);
  Wait(3.1);
  EXPECT_EQ(Cash(), 0);
  EXPECT_EQ(Unlock(3), 1);
  EXPECT_EQ(Unlock(2), 0);
  EXPECT_FALSE(Marked(3));
  EXPECT_TRUE(Marked(2));
  // The single vibration belongs to the refusal at the second charge, since both taps passed their
  // own test.
  EXPECT_EQ(Vibrations(), 1);
  EXPECT_TRUE(ShownInHierarchy(kShortOfCash));
}

TEST_F(CarShopTest, ACarAlreadyOwnedOrBeingBoughtIsNotChargedAgain) {
  Buy(0);
  Wait(1.0);
  // This tap comes 1 s into the first purchase, so a charge of its own would fall at 4 s. The
  // check at 3.1 s is too early to see it; the one at 6.2 s covers both this tap and the third.
  Buy(0);  // reopened during its purchase: the button is interactable again
  Wait(2.1);
  EXPECT_EQ(Cash(), keys::kCashDefault - Price(0));
  Buy(0);  // owned now
  Wait(3.1);
  EXPECT_EQ(Cash(), keys::kCashDefault - Price(0));
  EXPECT_EQ(Vibrations(), 0);
}

TEST_F(CarShopTest, ACarNumberOutsideTheCarsOrThePricesOpensNothing) {
  engine::CapturingLogSink log;
  // Four prices leave 0 to 3 as the numbers that can be opened. -1 lies below the range and 4 is
  // the first number without a price, while 3 must still work afterwards.
  Shop().carPrices.resize(4);
  for (int nbr : {-1, 4, 6}) {
    Shop().SelectCarNbr(nbr);
    EXPECT_FALSE(ShownInHierarchy(kPanel)) << nbr;
  }
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no car 4"));
  Shop().SelectCarNbr(3);
  EXPECT_TRUE(ShownInHierarchy(kPanel));
  EXPECT_EQ(Shop().SelectedCar(), 3);
}

// Has no SetUp that loads the scene, so a test can store unlock flags first and then call Enter to
// see what the scene start makes of them.
class CarShopStartTest : public OpenWorldTest {
 protected:
  CarsCustomization& Shop() { return *At("Shop").GetComponent<CarsCustomization>(); }
  // The index of the parking spot the car stands on, or -1.
  int SpotOf(int car) {
    engine::SceneObject& spots = At("ParkingSpots");
    for (int i = 0; i < spots.ChildCount(); ++i) {
      // Positions are compared within 0.01 because they are floats; the first spot that close
      // wins.
      if (glm::distance(spots.Child(i)->GetTransform().Position(), CarObject(car).GetTransform().Position()) < 0.01f)
        return i;
    }
    return -1;
  }
};

TEST_F(CarShopStartTest, UnlockedCarsAreParkedAtRandomSpotsAndLockedOnesStayPut) {
  // The keys count from one, so these two unlock cars 1 and 5, the indices checked below.
  engine_.Preferences().SetInt("Car2Unlock", 1);
  engine_.Preferences().SetInt("Car6Unlock", 1);
  std::set<int> spots;
  // The spot is drawn at random, so one load proves little. Over eight loads car 1 must turn up on
  // at least two different spots, which a fixed choice would fail.
  for (int run = 0; run < 8; ++run) {
    Enter();
    EXPECT_NE(SpotOf(1), -1);
    EXPECT_NE(SpotOf(5), -1);
    spots.insert(SpotOf(1));
    EXPECT_FALSE(ShownInHierarchy("BuyParticles/BuyParticle1"));
    EXPECT_FALSE(ShownInHierarchy("BuyParticles/BuyParticle5"));
    EXPECT_TRUE(ShownInHierarchy("BuyParticles/BuyParticle0"));
    EXPECT_EQ(SpotOf(0), -1);
    EXPECT_NEAR(glm::distance(CarObject(0).GetTransform().Position(), scenes::layout::kOpenWorldCars[0]), 0.0f, 0.01f);
  }
  EXPECT_GT(spots.size(), 1u);
}

TEST_F(CarShopStartTest, ASpotTheSceneLacksLeavesTheCarWhereItStands) {
  Enter();
  engine::CapturingLogSink log;
  // Stored after Enter, so the scene start has not parked car 0 and the direct calls to
  // CheckUnlockCars do it.
  engine_.Preferences().SetInt("Car1Unlock", 1);
  engine::SceneObject& few = engine_.ActiveScene()->CreateObject("FewSpots");
  few.CreateChild("Only");
  Shop().carRandomPositions = few;
  // A single call may happen to draw the one spot that exists, so the call is repeated to meet a
  // missing one.
  for (int i = 0; i < 20; ++i) Shop().CheckUnlockCars();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no parking spot"));
  EXPECT_FALSE(ShownInHierarchy("BuyParticles/BuyParticle0"));
}

class ShopZoneTest : public CarShopTest {
 protected:
  PlayerTriggerEnterEvent& Zone(int car) {
    return *At("ShopZones/ShopZone" + std::to_string(car)).GetComponent<PlayerTriggerEnterEvent>();
  }
  glm::vec3 ZoneCenter(int car) { return At("ShopZones/ShopZone" + std::to_string(car)).GetTransform().Position(); }
};

TEST_F(ShopZoneTest, GenericModeOpensThePanelOnTheFrameAfterThePlayerEnters) {
  ASSERT_EQ(Zone(1).mode, Mode::generic);
  Put(At("Player"), ZoneCenter(1));
  // Counts the steps until the zone's routine starts. Success means fewer than ten: a routine
  // first seen after the tenth step leaves 10, and a timeout leaves 11 because the last comparison
  // still increments.
  int frames = 0;
  while (Zone(1).RunningRoutineCount() == 0 && frames++ < 10) engine_.Step();
  ASSERT_LT(frames, 10);
  // The zone's routine is already running here, yet the panel must wait for the next frame.
  EXPECT_FALSE(ShownInHierarchy(kPanel));
  engine_.Step();
  EXPECT_TRUE(ShownInHierarchy(kPanel));
  EXPECT_EQ(Shop().SelectedCar(), 1);
}

TEST_F(ShopZoneTest, ALockedCarOffersItsBuyPanelAndNoWayInUntilItIsBought) {
  const std::string enter = "Canvas/InventoryCanvas/CarEnterButton";
  // Within reach of the enter button once the car is owned; the same point is used before and
  // after the purchase, so only ownership differs.
  const glm::vec3 beside = CarObject(0).GetTransform().Position() + glm::vec3(2.5f, 0.0f, 0.0f);
  Put(At("Player"), beside);
  Wait(0.2);
  EXPECT_FALSE(ShownInHierarchy(enter)) << "a locked car cannot be got into";
  Put(At("Player"), ZoneCenter(0));
  Wait(0.2);
  ASSERT_TRUE(ShownInHierarchy(kPanel));
  Tap(kBuy);
  Wait(3.1);
  EXPECT_EQ(Unlock(0), 1);
  Tap(kPanel + "/CloseButton");
  Put(At("Player"), beside);
  Wait(0.2);
  EXPECT_TRUE(ShownInHierarchy(enter)) << "bought: the enter button at the car";
}

TEST_F(ShopZoneTest, OnlyThePlayerOpensAZone) {
  // Zone 0 would open the panel by itself and zone 4 would offer the action button, so the two
  // checks cover a car entering either mode.
  PutCar(0, ZoneCenter(0));
  PutCar(4, ZoneCenter(4));
  Wait(0.5);
  EXPECT_FALSE(ShownInHierarchy(kPanel));
  EXPECT_FALSE(ShownInHierarchy(kAction));
}

TEST_F(ShopZoneTest, ActionModeOffersTheButtonInsideAndOpensThePanelWhenPressed) {
  ASSERT_EQ(Zone(4).mode, Mode::action);
  Put(At("Player"), ZoneCenter(4));
  Wait(0.1);
  EXPECT_TRUE(ShownInHierarchy(kAction));
  EXPECT_FALSE(ShownInHierarchy(kPanel));
  Put(At("Player"), kAway);
  Wait(0.1);
  EXPECT_FALSE(ShownInHierarchy(kAction));
  // Zone 3 and then zone 4: one listener, for the zone last entered.
  Put(At("Player"), ZoneCenter(3));
  Wait(0.1);
  Put(At("Player"), kAway);
  Wait(0.1);
  Put(At("Player"), ZoneCenter(4));
  Wait(0.1);
  // Zones 4, 3 and 4 have been entered in turn on one shared button. Listeners left behind would
  // add up, and one tap would then act for several zones.
  EXPECT_EQ(At(kAction).GetComponent<engine::Button>()->OnClick.ListenerCount(), 1);
  Tap(kAction);
  EXPECT_FALSE(ShownInHierarchy(kAction));
  // The button hides at the tap itself, while the panel is given a moment to open.
  Wait(0.05);
  EXPECT_TRUE(ShownInHierarchy(kPanel));
  EXPECT_EQ(Shop().SelectedCar(), 4);
}

}  // namespace
}  // namespace game::testing
