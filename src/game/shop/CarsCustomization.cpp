/*
 * Runs the car shop on stored unlock flags. Start parks the cars already unlocked, SelectCarNbr
 * records a choice and opens its panel, and BuyCar checks that choice and starts a delayed charge.
 * The charge routine receives car and price as arguments, so selecting another car during the wait
 * does not change what is bought. Cash is compared twice, at the press and when the charge falls
 * due. One index links a car's model, preview, panel entry, price and unlock flag.
 */
#include "game/shop/CarsCustomization.h"

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/FindInScene.h"
#include "game/modes/GMOpenWorld.h"
#include "game/scene/SceneHelpers.h"
#include "game/state/CashBalance.h"
#include "game/state/PrefsManager.h"
#include "game/vehicle/CarPlacement.h"

#include <fmt/format.h>

#include <string>

namespace game {

namespace {

constexpr double kChargeDelaySeconds = 3.0;
constexpr double kMessageSeconds = 3.0;
constexpr const char* kProcessingText = "Please Wait, Your Transection Is Processed...";
constexpr const char* kUnlockedText = "Congradulations! You Have Unlocked New Car";

void SetText(const engine::Handle<engine::Text>& text, std::string_view value) {
  if (engine::Text* t = text.Get()) t->SetValue(value);
}

void SetBuyInteractable(const engine::Handle<engine::Button>& button, bool interactable) {
  if (engine::Button* b = button.Get()) b->SetInteractable(interactable);
}

// A flag that was never stored reads as 0, so the car counts as locked.
bool IsUnlocked(int car) { return engine::Preferences().GetInt(keys::CarUnlock(car), 0) == 1; }

// The information holder: child 0 of child 0 of the buy panel.
engine::SceneObject* InfoHolder(const engine::Handle<engine::SceneObject>& panels) {
  return OptionalChild(OptionalChild(panels, 0), 0);
}

}  // namespace

void CarsCustomization::Start() { CheckUnlockCars(); }

void CarsCustomization::CheckUnlockCars() {
  for (int i = 0; i < kCarCount; ++i) {
    if (!IsUnlocked(i)) continue;
    // Runs before the checks below, so the buy particles are hidden even when the car cannot be
    // parked.
    UpdateCarUnlock(i);
    // Drawn for every unlocked car, so two can share a spot.
    const int spot_index = engine::RandomNumbers::Range(0, kParkingSpotCount);
    engine::SceneObject* car = OptionalChild(cars, i);
    engine::SceneObject* spot = OptionalChild(carRandomPositions, spot_index);
    if (!car) {
      engine::Log::Warning("The shop has no car {}: it cannot be parked", i);
      continue;
    }
    if (!spot) {
      engine::Log::Warning("The shop has no parking spot {}: car {} stays where the scene put it", spot_index, i);
      continue;
    }
    PlaceCarAtRest(*car, spot->GetTransform());
  }
}

bool CarsCustomization::IsValidCar(int nbr) const {
  // carPrices can be shorter than kCarCount, so both limits are needed before it is indexed: with
  // 5 prices, index 5 is refused even if such a car exists.
  return nbr >= 0 && nbr < kCarCount && nbr < static_cast<int>(carPrices.size());
}

void CarsCustomization::SelectCarNbr(int nbr) {
  if (!IsValidCar(nbr)) {
    engine::Log::Warning("The shop has no car {} with a price: its buy panel stays closed", nbr);
    return;
  }
  SetShown(demeCarDisplay.Get(), true);
  carNbr = nbr;
  engine::SceneObject* infos = InfoHolder(carBuyPanels);
  if (infos) {
    for (int i = 0; i < infos->ChildCount(); ++i) infos->Child(i)->SetActive(false);
  }
  if (engine::SceneObject* previews = allDemeCars.Get()) {
    for (int i = 0; i < previews->ChildCount(); ++i) previews->Child(i)->SetActive(false);
    // SetShown accepts a null child, so a car without a preview leaves all previews hidden.
    SetShown(previews->Child(carNbr), true);
  }
  SetShown(carBuyPanels.Get(), true);
  SetText(carPriceText, "");
  SetText(carPriceText, fmt::format("Price:  {} $", carPrices[static_cast<size_t>(carNbr)]));
  // BuyCar switches the button off, so a new selection has to switch it on again. It does so for
  // owned cars too; BuyCar turns those away itself.
  SetBuyInteractable(carBuyBtn, true);
  if (infos) SetShown(infos->Child(carNbr), true);
}

void CarsCustomization::NotEnoughCash() {
  engine::Application::Vibrate();
  SetShown(notEnoughCash.Get(), true);
}

void CarsCustomization::BuyCar() {
  // Guards the indexing below against a press while carNbr holds no priced car.
  if (!IsValidCar(carNbr)) return;
  const int car = carNbr;
  const int price = carPrices[static_cast<size_t>(car)];
  // Owned already (bought earlier, or its purchase still running): nothing to pay for.
  if (IsUnlocked(car) || purchaseRunning[static_cast<size_t>(car)]) return;
  // Exactly enough cash passes: 500 in hand buys a car at 500.
  if (PrefsManager::CashPref() < price) {
    NotEnoughCash();
    return;
  }
  SetBuyInteractable(carBuyBtn, false);
  SetText(errorText, kProcessingText);
  // Set before the routine starts, so another press for this car during the wait returns at the
  // check above.
  purchaseRunning[static_cast<size_t>(car)] = true;
  StartRoutine(HairCoinTransection(car, price), "HairCoinTransection");
}

engine::TimedRoutine CarsCustomization::HairCoinTransection(int car, int price) {
  co_await engine::RoutineWait::Seconds(kChargeDelaySeconds);
  // Cleared ahead of the cash check so that a refused purchase can be tried again. No wait lies
  // between here and the unlock, after which IsUnlocked blocks a repeat.
  purchaseRunning[static_cast<size_t>(car)] = false;
  // Another purchase may have spent the cash in the meantime: then nothing is bought rather
  // than the balance pushed below zero.
  const int cash = PrefsManager::CashPref();
  // With 1000 in hand, two cars at 600 can both pass BuyCar; the first charge leaves 400 and the
  // second ends here.
  if (cash < price) {
    SetText(errorText, "");
    NotEnoughCash();
    co_return;
  }
  {
    // The unlock and the charge reach the store together: a kill leaves both or neither.
    engine::PreferenceStore::Batch purchase(engine::Preferences());
    engine::Preferences().SetInt(keys::CarUnlock(car), 1);
    AddToCashBalance(-price);
  }
  // The purchase is already stored by now, so a scene without this manager only misses the
  // refresh.
  if (GMOpenWorld* manager = engine::FindInScene::First<GMOpenWorld>()) manager->CashUpdate();
  SetText(errorText, kUnlockedText);
  if (engine::AudioSource* sound = getRewardSound.Get()) {
    // Stopping first makes the sound start over when an earlier purchase's is still playing.
    if (sound->IsPlaying()) sound->Stop();
    sound->Play();
  }
  UpdateCarUnlock(car);
  co_await engine::RoutineWait::Seconds(kMessageSeconds);
  SetText(errorText, "");
}

// Changes only what is shown and stores no unlock. The children of carBuyParticles and cars must
// stay in the same order, since one index picks from both.
void CarsCustomization::UpdateCarUnlock(int currentNbr) {
  SetShown(OptionalChild(carBuyParticles, currentNbr), false);
  SetShown(OptionalChild(OptionalChild(cars, currentNbr), 0), true);
}

const engine::MethodTable& CarsCustomization::ExposedMethods() const {
  static const engine::MethodTable table = engine::MethodTable(&SceneBehaviour::BaseMethods())
                                               .Method("CheckUnlockCars", &CarsCustomization::CheckUnlockCars)
                                               .Method("SelectCarNbr", &CarsCustomization::SelectCarNbr)
                                               .Method("BuyCar", &CarsCustomization::BuyCar)
                                               .Method("UpdateCarUnlock", &CarsCustomization::UpdateCarUnlock);
  return table;
}

}  // namespace game
