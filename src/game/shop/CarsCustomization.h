#pragma once
// The open world's car shop: six cars for cash. At scene start every car whose unlock key
// ("Car1Unlock" ... "Car6Unlock") is 1 loses its buy marker and is parked at a random spot.
// A shop zone opens the buy panel for its car (SelectCarNbr); the buy button (BuyCar) says the
// purchase is processed, and 3 s later (HairCoinTransection) the car is unlocked and paid for.
// A car's child 0 (its enter zone and whatever else only an owned car has) stays hidden
// until then, so a locked car can be bought but not driven.
//
// A purchase works on the car and price chosen at the tap, whatever panel is open when its
// 3 s end. The unlock and the charge reach the store together, in one batch, so a kill, a
// quit or a relaunch at any moment leaves both or neither: a purchase cut short within its
// 3 s buys nothing. It is refused for a car already owned or whose purchase is under way,
// and when the cash no longer covers the price at the charge the not-enough-cash path runs
// instead.

#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/routine/TimedRoutine.h"
#include "engine/scene/SceneBehaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Widgets.h"

#include <array>
#include <vector>

namespace game {

class CarsCustomization : public engine::SceneBehaviour {
 public:
  static constexpr int kCarCount = 6;
  static constexpr int kParkingSpotCount = 14;

  // Set by the scene.
  engine::Handle<engine::SceneObject> cars;                // child i: shop car i
  engine::Handle<engine::SceneObject> carBuyParticles;     // child i: marks locked car i
  engine::Handle<engine::SceneObject> carBuyPanels;        // child 0's child 0 holds the cars' info
  engine::Handle<engine::SceneObject> carRandomPositions;  // children 0 to 13: parking spots
  engine::Handle<engine::SceneObject> notEnoughCash;
  engine::Handle<engine::SceneObject> allDemeCars;         // child i: preview model of car i
  engine::Handle<engine::SceneObject> demeCarDisplay;
  engine::Handle<engine::Button> carBuyBtn;
  engine::Handle<engine::Text> errorText;
  engine::Handle<engine::Text> carPriceText;
  std::vector<int> carPrices;
  engine::Handle<engine::AudioSource> getRewardSound;

  void Start() override;

  // Parks every unlocked car at a random spot and shows it as owned.
  void CheckUnlockCars();
  // Opens the buy panel for car nbr; a number outside the cars or the prices is refused
  // with a warning.
  void SelectCarNbr(int nbr);
  // The buy button.
  void BuyCar();
  engine::TimedRoutine HairCoinTransection(int car, int price);
  // The car's buy marker hidden and its child 0 shown; the car is not moved.
  void UpdateCarUnlock(int currentNbr);

  int SelectedCar() const { return carNbr; }

  const engine::MethodTable& ExposedMethods() const override;

 private:
  bool IsValidCar(int nbr) const;
  void NotEnoughCash();

  int carNbr = 0;
  // The cars whose purchase routine is under way.
  std::array<bool, kCarCount> purchaseRunning{};
};

}  // namespace game
