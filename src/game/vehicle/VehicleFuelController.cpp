/*
 * Keeps one fuel level, currentFuel, and derives the gauge, the warnings, the price and the car's
 * ability to drive from it. While the player is seated, each frame burns fuel, then updates the
 * dry and low states, then redraws the gauge. Burning, filling and loading go through SetFuel,
 * which limits the level to the tank and passes it to the car. A purchase is priced at the level
 * before the fill, and its fuel and cash are written in one batch, then flushed. The low-fuel
 * warnings, station messages and cash notice share warningText, so the last writer shows.
 */
#include "game/vehicle/VehicleFuelController.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/FindInScene.h"
#include "engine/text/NumberFormat.h"
#include "game/modes/GMLongDrive.h"
#include "game/state/CashBalance.h"
#include "game/state/PrefsManager.h"
#include "game/vehicle/CarEnterExitController.h"
#include "platform/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace game {

namespace {

const engine::Color kRed = engine::Color::FromRgb255(255, 0, 0);
const engine::Color kYellow = engine::Color::FromRgb255(255, 235, 4);
const engine::Color kGreen = engine::Color::FromRgb255(0, 255, 0);
const engine::Color kWhite = engine::Color::FromRgb255(255, 255, 255);

constexpr float kMovingSpeed = 0.1f;       // world units per second
constexpr float kStationLowPercent = 20.0f;  // the station's own low mark, whatever the warning's
constexpr float kHalfTankPercent = 50.0f;
constexpr float kGaugeRedPercent = 10.0f;
constexpr float kGaugeYellowPercent = 25.0f;
constexpr long long kSaveEveryFrames = 300;
constexpr float kCashPanelSeconds = 3.0f;
constexpr int kRefuelActivity = 2;

// NaN and infinity are refused as well as 0 and below: an infinite amount would give a timed
// refuel a duration that never runs out.
bool Positive(float value) { return std::isfinite(value) && value > 0.0f; }

}  // namespace

// ---- start, frame, application events ----

void VehicleFuelController::Start() { InitializeFuelSystem(); }

void VehicleFuelController::InitializeFuelSystem() {
  if (platform::VehicleController* car = carController.Get()) {
    car->SetUseFuel(true);
    car->SetFuelCapacity(Capacity());
  }
  if (engine::SceneObject* warning = lowFuelWarning.Get()) warning->SetActive(false);
  // NaN is replaced first because std::clamp would hand it straight back. The level must be valid
  // before loading, since it stands when there is no usable saved value.
  currentFuel = std::clamp(std::isnan(currentFuel) ? 0.0f : currentFuel, 0.0f, Capacity());
  LoadFuelValue();
  UpdateUI();
  if (engine::Button* button = refuelButton.Get()) {
    // The handle is resolved at each click, so a click after this controller is gone does nothing.
    button->OnClick.AddListener([self = engine::Handle<VehicleFuelController>(this)] {
      if (VehicleFuelController* controller = self.Get()) controller->StartRefuel();
    });
  }
  if (!carController) carController = engine::FindInScene::First<platform::VehicleController>();
  if (!cEController) cEController = engine::FindInScene::First<CarEnterExitController>();
  if (!gmLogDerive) gmLogDerive = engine::FindInScene::First<GMLongDrive>();
  if (!petrolCansParent) petrolCansParent = engine::FindInScene::Named("Petrol Cans");
  // Has to follow the search for the cans' parent, because without a parent the call changes
  // nothing. The cans start disabled and are enabled when the tank runs dry.
  DisablePetrolCanColliders();
  if (engine::SceneObject* panel = cashNotAvailablePanel.Get()) panel->SetActive(false);
}

void VehicleFuelController::OnFrame() {
  const CarEnterExitController* seat = cEController.Get();
  // With the player out of the car nothing burns, no state changes and the gauge is not redrawn,
  // so code that adds fuel in that time must redraw it itself, as FillPetrolByCan does.
  if (!carController || !seat || seat->isExit) return;
  HandleFuelConsumption();
  CheckFuelStatus();
  UpdateUI();
  // Limits what a crash can lose: at 60 frames a second this saves about every 5 seconds.
  if (engine::GameTime::FrameCount() % kSaveEveryFrames == 0) SaveFuelValue();
}

void VehicleFuelController::OnSuspend(bool paused) {
  // A suspended app may be ended without another call, and the periodic save does not run while
  // the player is out of the car.
  if (paused) SaveFuelValue();
}

void VehicleFuelController::OnFocusChanged(bool has_focus) {
  if (!has_focus) SaveFuelValue();
}

void VehicleFuelController::OnTeardown() { SaveFuelValue(); }

// ---- the level ----

float VehicleFuelController::Capacity() const {
  return std::isfinite(maxFuelCapacity) && maxFuelCapacity > 0.0f ? maxFuelCapacity : 0.0f;
}

float VehicleFuelController::PercentageAt(float litres) const {
  const float capacity = Capacity();
  // The guard avoids a division by zero for a tank that holds nothing. Otherwise 20 litres in an
  // 80 litre tank give 25.
  return capacity > 0.0f ? litres / capacity * 100.0f : 0.0f;
}

float VehicleFuelController::GetFuelPercentage() const { return PercentageAt(currentFuel); }

int VehicleFuelController::RefuelCostAt(float litres) const {
  // Exactly half a tank already takes the second price: with 100 litres of capacity, 49.9 litres
  // cost lowFuelRefuelCost and 50 litres cost highFuelRefuelCost.
  return PercentageAt(litres) < kHalfTankPercent ? lowFuelRefuelCost : highFuelRefuelCost;
}

int VehicleFuelController::GetRefuelCost() const { return RefuelCostAt(currentFuel); }

int VehicleFuelController::GetCurrentCash() const { return PrefsManager::CashPref(); }

void VehicleFuelController::SetFuel(float litres) {
  // Overfilling is cut off here, so callers may add without checking for room: 90 + 20 litres in a
  // 100 litre tank give 100. NaN would pass through the clamp, so callers have to keep it out.
  currentFuel = std::clamp(litres, 0.0f, Capacity());
  if (platform::VehicleController* car = carController.Get(); car && car->Fuel() != currentFuel) {
    car->SetFuel(currentFuel);
  }
}

void VehicleFuelController::LoadFuelValue() {
  engine::PreferenceStore& store = engine::Preferences();
  // With nothing saved yet, the level set on the field stands.
  if (!store.HasKey(FUEL_SAVE_KEY)) return;
  const float saved = store.GetFloat(FUEL_SAVE_KEY, currentFuel);
  if (!std::isfinite(saved)) {
    engine::Log::Warning("Saved fuel level {} ignored: the tank keeps {}L", engine::FormatGeneral(saved),
                         engine::FormatGeneral(currentFuel));
    return;
  }
  SetFuel(saved);
}

void VehicleFuelController::WriteFuelValue() {
  // Litres delivered but not yet paid for are held back. If a timed refuel began at 30 litres and
  // has brought the level to 55, unpaidLitres is 25 and 30 is stored.
  engine::Preferences().SetFloat(FUEL_SAVE_KEY, std::max(0.0f, currentFuel - unpaidLitres));
}

void VehicleFuelController::SaveFuelValue() {
  WriteFuelValue();
  engine::Preferences().Flush();
}

void VehicleFuelController::ResetFuel() {
  SetFuel(Capacity());
  SaveFuelValue();
}

void VehicleFuelController::AddFuel(float amount) {
  // Written as a negated comparison so that NaN is refused along with 0 and negative amounts.
  if (!(amount > 0.0f)) return;
  SetFuel(currentFuel + amount);
  SaveFuelValue();
}

// ---- burning and the fuel states ----

void VehicleFuelController::HandleFuelConsumption() {
  // Dereferenced without a check because OnFrame, the one caller, returns early when there is no
  // car.
  platform::VehicleController& car = *carController.Get();
  const engine::PhysicsBody* body = car.Body();
  const bool moving = body && body->Speed() > kMovingSpeed;
  // A standing car with its engine running burns as much as a moving one, and so does a car
  // rolling with the engine off. Burning stops during a timed refuel, whose routine counts any
  // change of level it did not make as fuel from elsewhere.
  if (!(moving || car.EngineRunning()) || currentFuel <= 0.0f || isRefueling) return;
  // Scaled by the frame time, so the burn does not depend on the frame rate: at 0.5 litres a
  // second, 100 litres last 200 seconds.
  SetFuel(currentFuel - fuelConsumptionRate * static_cast<float>(engine::GameTime::FrameSeconds()));
}

void VehicleFuelController::CheckFuelStatus() {
  const float percentage = GetFuelPercentage();
  // The order matters. Running dry is handled first, so the low-fuel text cannot replace the
  // out-of-fuel text in the same frame. The car stops at 0 litres but is released only at
  // minimumFuelToStart, so a few drops do not switch it on and off. After a release at 5 % the low
  // warning can appear in this same pass, because RestoreCarFunction has just cleared
  // warningShown.
  if (currentFuel <= 0.0f && !isOutOfFuel) OutOfFuel();
  if (currentFuel >= minimumFuelToStart && isOutOfFuel) RestoreCarFunction();
  if (percentage <= lowFuelWarningThreshold && !warningShown && !isOutOfFuel) ShowLowFuelWarning();
  if (percentage > lowFuelWarningThreshold && warningShown) HideLowFuelWarning();
}

void VehicleFuelController::OutOfFuel() {
  // Set so that CheckFuelStatus does not repeat the stop, the sound and the log every frame while
  // the tank is empty.
  isOutOfFuel = true;
  if (platform::VehicleController* car = carController.Get()) {
    car->StopEngine();
    car->SetCanControl(false);
    car->SetEngineRunning(false);
  }
  // The cans can be touched only from here until one is used or the car is released.
  EnablePetrolCanColliders();
  text_.clear();
  fmt::format_to(std::back_inserter(text_), "OUT OF FUEL! Car stopped. Need minimum ");
  engine::AppendGeneral(text_, minimumFuelToStart);
  fmt::format_to(std::back_inserter(text_), "L to start.");
  SetWarning(std::string_view(text_.data(), text_.size()), kRed);
  if (engine::SceneObject* warning = lowFuelWarning.Get()) warning->SetActive(true);
  PlayWarning(outOfFuelSound);
  engine::Log::Info("Car stopped due to no fuel!");
}

void VehicleFuelController::RestoreCarFunction() {
  isOutOfFuel = false;
  // Only control comes back; the engine stopped by OutOfFuel is not started here.
  if (platform::VehicleController* car = carController.Get()) car->SetCanControl(true);
  DisablePetrolCanColliders();
  HideLowFuelWarning();
  engine::Log::Info("Car can start again!");
}

void VehicleFuelController::ShowLowFuelWarning() {
  // Holds the warning to one showing and one sound per drop below the threshold;
  // HideLowFuelWarning arms it again.
  warningShown = true;
  if (engine::SceneObject* warning = lowFuelWarning.Get()) warning->SetActive(true);
  SetWarning("LOW FUEL WARNING! Fuel is running low.", kYellow);
  PlayWarning(lowFuelWarningSound);
}

void VehicleFuelController::HideLowFuelWarning() {
  warningShown = false;
  if (engine::SceneObject* warning = lowFuelWarning.Get()) warning->SetActive(false);
}

void VehicleFuelController::PlayWarning(const std::optional<engine::AudioClip>& clip) {
  engine::AudioSource* source = warningAudioSource.Get();
  if (source && clip) source->PlayOneShot(*clip);
}

void VehicleFuelController::SetWarning(std::string_view text, const engine::Color& colour) {
  engine::Text* line = warningText.Get();
  if (!line) return;
  line->SetValue(text);
  line->SetColor(colour);
}

// ---- the gauge ----

void VehicleFuelController::UpdateUI() {
  const float capacity = Capacity();
  const float percentage = GetFuelPercentage();
  if (engine::Slider* slider = fuelSlider.Get()) {
    slider->SetValue(capacity > 0.0f ? currentFuel / capacity : 0.0f);
    if (engine::Image* fill = slider->FillImage()) {
      // Both limits are inclusive: 10 % is still red and 25 % still yellow.
      fill->SetColor(percentage <= kGaugeRedPercent      ? kRed
                     : percentage <= kGaugeYellowPercent ? kYellow
                                                         : kGreen);
    }
  }
  if (engine::Text* text = fuelText.Get()) {
    text_.clear();
    fmt::format_to(std::back_inserter(text_), "Fuel: ");
    engine::AppendFixed(text_, percentage, 1);
    fmt::format_to(std::back_inserter(text_), "% - ");
    engine::AppendFixed(text_, currentFuel, 1);
    fmt::format_to(std::back_inserter(text_), "L / ");
    engine::AppendFixed(text_, maxFuelCapacity, 1);
    fmt::format_to(std::back_inserter(text_), "L");
    // The buffer has no terminating zero, so the text is passed with its length.
    text->SetValue(std::string_view(text_.data(), text_.size()));
  }
  // Disabled during a timed refuel and with a full tank, the same two cases in which StartRefuel
  // returns without selling.
  if (engine::Button* button = refuelButton.Get()) button->SetInteractable(!isRefueling && currentFuel < capacity);
}

// ---- petrol cans ----

void VehicleFuelController::EnablePetrolCanColliders() { SetPetrolCanColliders(true); }

void VehicleFuelController::DisablePetrolCanColliders() { SetPetrolCanColliders(false); }

void VehicleFuelController::SetPetrolCanColliders(bool enabled) {
  engine::SceneObject* root = petrolCansParent.Get();
  if (!root) return;
  std::vector<engine::Collider*> colliders;
  root->GetComponentsInChildren(colliders);
  for (engine::Collider* collider : colliders) collider->SetEnabled(enabled);
  engine::Log::Info("{} {} petrol can colliders", enabled ? "Enabled" : "Disabled", colliders.size());
}

void VehicleFuelController::FillPetrolByCan() {
  if (!(petrolCanFuelAmount > 0.0f)) return;
  SetFuel(currentFuel + petrolCanFuelAmount);
  // Saved at once, since the can is usually used outside the car, where the periodic save does not
  // run. The car itself is released by CheckFuelStatus once the player is seated again.
  SaveFuelValue();
  UpdateUI();
  DisablePetrolCanColliders();
  engine::Log::Info("Fuel added from Fuel can! Current fuel: {}L (+{}L)", engine::FormatFixed(currentFuel, 1),
                    engine::FormatGeneral(petrolCanFuelAmount));
}

// ---- fuel stations ----

void VehicleFuelController::ShowFuelStationUI(float fullFuelThreshold) {
  // Set before the display is updated, because UpdateFuelStationDisplay does nothing while this is
  // false.
  isAtFuelStation = true;
  UpdateFuelStationDisplay(fullFuelThreshold);
}

void VehicleFuelController::HideFuelStationUI() {
  isAtFuelStation = false;
  SetRefuelButtonShown(true);
}

void VehicleFuelController::SetRefuelButtonShown(bool shown) {
  if (engine::Button* button = refuelButton.Get()) button->Owner().SetActive(shown);
}

void VehicleFuelController::ShowCashNeeded(int cost) {
  text_.clear();
  fmt::format_to(std::back_inserter(text_), "Cash Not Available! Need ${}", cost);
  SetWarning(std::string_view(text_.data(), text_.size()), kRed);
}

void VehicleFuelController::UpdateFuelStationDisplay(float fullFuelThreshold) {
  if (!isAtFuelStation) return;
  const float percentage = GetFuelPercentage();
  // The first case that fits decides: full, then too little cash, then low, then the welcome. With
  // a threshold of 95, a car at 96 % is told it is full even if the player has no cash. At 15 %
  // with prices of 500 and 250, a player with 400 sees that 500 is needed, and one with 500 sees
  // the red low-fuel offer.
  if (percentage >= fullFuelThreshold) {
    SetWarning("Fuel Tank is Full!", kGreen);
    SetRefuelButtonShown(false);
    return;
  }
  const int cost = GetRefuelCost();
  if (PrefsManager::CashPref() < cost) {
    ShowCashNeeded(cost);
    SetRefuelButtonShown(false);
    return;
  }
  text_.clear();
  if (percentage <= kStationLowPercent) {
    fmt::format_to(std::back_inserter(text_), "Low Fuel - Refuel Cost: ${}", cost);
    SetWarning(std::string_view(text_.data(), text_.size()), kRed);
  } else {
    fmt::format_to(std::back_inserter(text_), "Welcome to Fuel Station - Cost: ${}", cost);
    SetWarning(std::string_view(text_.data(), text_.size()), kWhite);
  }
  SetRefuelButtonShown(true);
}

// ---- buying fuel ----

void VehicleFuelController::StartRefuel() {
  if (GMLongDrive* manager = GMLongDrive::Instance.Get()) manager->ShowInterstitialAd();
  // Blocks a second routine while one runs, which would deliver and charge twice. A tank with no
  // capacity counts as full here.
  if (isRefueling || currentFuel >= Capacity()) return;
  if (isAtFuelStation) {
    StationRefuel();
    return;
  }
  if (!Positive(refuelAmount) || !Positive(refuelSpeed)) {
    engine::Log::Warning("Refuel refused: it would deliver {}L at {}L a second", engine::FormatGeneral(refuelAmount),
                         engine::FormatGeneral(refuelSpeed));
    return;
  }
  const int cost = GetRefuelCost();
  // The cash is only checked now; the routine takes it when the delivery ends.
  if (PrefsManager::CashPref() >= cost) {
    StartRoutine(RefuelRoutine(), "RefuelRoutine");
    return;
  }
  ShowCashNotAvailablePanel();
  ShowCashNeeded(cost);
  if (engine::SceneObject* warning = lowFuelWarning.Get()) warning->SetActive(true);
}

void VehicleFuelController::StationRefuel() {
  const int cost = GetRefuelCost();
  if (PrefsManager::CashPref() < cost) {
    ShowCashNotAvailablePanel();
    ShowCashNeeded(cost);
    return;
  }
  // Kept because the price depends on the level before the fill: read afterwards, a tank at 30 %
  // would count as full and be charged highFuelRefuelCost.
  const float before = currentFuel;
  engine::PreferenceStore& store = engine::Preferences();
  {
    // The cash paid and the fuel bought are saved together: a crash keeps both or neither.
    engine::PreferenceStore::Batch purchase(store);
    SetFuel(Capacity());
    WriteFuelValue();
    DeductRefuelCash(before);
  }
  // Comes after the batch has closed, so the flush covers both the fuel and the cash.
  store.Flush();
  engine::Log::Info("Refueled at fuel station!");
}

engine::TimedRoutine VehicleFuelController::RefuelRoutine() {
  isRefueling = true;
  const float start = currentFuel;
  const float target = std::min(start + refuelAmount, Capacity());
  // Uses the full refuelAmount even when less fits. From 30 litres, 50 litres at 20 a second reach
  // 80 in 2.5 seconds; from 80 litres in a 100 litre tank, the 20 that fit also take 2.5 seconds.
  const double duration = static_cast<double>(refuelAmount) / static_cast<double>(refuelSpeed);
  double elapsed = 0;
  // The delivery adds to whatever else comes in meanwhile (a can, a free fill), which is
  // measured against the level this routine set last.
  float delivered_level = start;  // start + what the delivery has added so far
  float others = 0;               // litres added by others since the start
  float set_last = start;
  // The last condition ends the delivery early when fuel from elsewhere has filled the tank.
  while (elapsed < duration && delivered_level < target && currentFuel < Capacity()) {
    elapsed += engine::GameTime::FrameSeconds();
    const float fraction = static_cast<float>(std::clamp(elapsed / duration, 0.0, 1.0));
    delivered_level = start + (target - start) * fraction;
    // Whatever moved the level since the last step was not this delivery. Starting at 30 with
    // set_last at 50, a can of 20 raises the level to 70, so others becomes 20; when the delivery
    // reaches 51 the level is set to 71, and unpaidLitres is 71 - 30 - 20 = 21.
    others += currentFuel - set_last;
    SetFuel(delivered_level + others);
    // Read back after the clamp: litres cut off at the brim would otherwise look like a loss in
    // the next difference.
    set_last = currentFuel;
    unpaidLitres = std::max(0.0f, currentFuel - start - others);
    co_await engine::RoutineWait::NextFrame();
  }
  // Picks up fuel added during the last wait, after the loop's final step, which setting the
  // target alone would wipe out.
  others += currentFuel - set_last;
  SetFuel(target + others);
  isRefueling = false;
  // Must be cleared before WriteFuelValue below, or the litres being paid for now would be left
  // out of the saved level.
  unpaidLitres = 0.0f;
  engine::PreferenceStore& store = engine::Preferences();
  {
    // The cash paid and the fuel bought are saved together: a crash keeps both or neither.
    engine::PreferenceStore::Batch purchase(store);
    // Priced at the level the refuel began with, whatever has been added since.
    DeductRefuelCash(start);
    WriteFuelValue();
  }
  store.Flush();
  if (GMLongDrive* manager = gmLogDerive.Get()) manager->LevelComplete(kRefuelActivity);
  engine::Log::Info("Refueled! Current fuel: {}L", engine::FormatFixed(currentFuel, 1));
}

void VehicleFuelController::DeductRefuelCash(float fuelBefore) {
  // The level comes in as an argument because both callers have already filled the tank. Both also
  // hold a batch open, so the charge is stored together with the fuel.
  const int cost = RefuelCostAt(fuelBefore);
  if (engine::AudioSource* sound = cashSpendSound.Get()) sound->Play();
  const int balance = SpendCashDownToZero(cost);
  if (GMLongDrive* manager = gmLogDerive.Get()) manager->CashUpdate();
  engine::Log::Info("Cash deducted: {}. Remaining cash: {}", cost, balance);
}

void VehicleFuelController::ShowCashNotAvailablePanel() {
  engine::SceneObject* panel = cashNotAvailablePanel.Get();
  if (!panel) return;
  panel->SetActive(true);
  StartRoutine(HideCashNotAvailablePanelAfterDelay(kCashPanelSeconds), "HideCashNotAvailablePanelAfterDelay");
}

engine::TimedRoutine VehicleFuelController::HideCashNotAvailablePanelAfterDelay(float delay) {
  co_await engine::RoutineWait::Seconds(delay);
  // Looked up again after the wait, since the panel may have gone in the meantime.
  if (engine::SceneObject* panel = cashNotAvailablePanel.Get()) panel->SetActive(false);
}

const engine::MethodTable& VehicleFuelController::ExposedMethods() const {
  // Built on the first call and shared by all instances. The quoted names are what a call by name
  // has to match, so renaming a method here must not change its string.
  static const engine::MethodTable table =
      engine::MethodTable(&SceneBehaviour::BaseMethods())
          .Method("StartRefuel", &VehicleFuelController::StartRefuel)
          .Method("StationRefuel", &VehicleFuelController::StationRefuel)
          .Method("FillPetrolByCan", &VehicleFuelController::FillPetrolByCan)
          .Method("ShowFuelStationUI", &VehicleFuelController::ShowFuelStationUI)
          .Method("HideFuelStationUI", &VehicleFuelController::HideFuelStationUI)
          .Method("UpdateFuelStationDisplay", &VehicleFuelController::UpdateFuelStationDisplay)
          .Method("ResetFuel", &VehicleFuelController::ResetFuel)
          .Method("AddFuel", &VehicleFuelController::AddFuel);
  return table;
}

}  // namespace game
