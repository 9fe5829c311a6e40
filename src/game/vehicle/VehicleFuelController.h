#pragma once
// The long-drive car's fuel tank: burns fuel while the player drives, stops the car when the
// tank runs dry and lets it move again once enough is back, warns when it runs low, draws the
// gauge, sells fuel (a full tank at a fuel station, or refuelAmount litres over
// refuelAmount / refuelSpeed seconds anywhere else), takes petrol cans, and keeps the level
// in "SavedFuelValue" (every save is followed by a flush of the store).
//
// Every price is taken from the level before the fuel is added: below half a tank
// lowFuelRefuelCost, else highFuelRefuelCost.
//
// Choices where the tuning would break the model:
// - a timed refuel with refuelAmount or refuelSpeed at 0 or less (nothing delivered for the
//   full price, or a delivery that never ends and stops the burn for good) is refused with a
//   warning;
// - a capacity of 0 or less (or not a number) makes a tank that holds nothing and reads 0 %;
// - a saved level that is not a finite number is ignored, with a warning: the field stands;
// - the routines' methods are not offered by name: a timed refuel starts only through the
//   refuel button's checks;
// - fuel added while a timed refuel runs (a petrol can, AddFuel, a free fill at a station)
//   is kept: the delivery adds its litres on top instead of setting the level;
// - what the store holds is never fuel that was not paid for: the litres a timed refuel has
//   delivered are paid at its end, so every save while it runs (the pause, a lost focus, the
//   periodic save, a can, teardown) writes the level without them, and its end writes the
//   level and the charge in one batch;
// - leaving a station shows the refuel button again: away from the stations it is the timed
//   refuel's, and hiding it for good would take that refuel away for the rest of the drive.

#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/routine/TimedRoutine.h"
#include "engine/scene/SceneBehaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Widgets.h"

#include <fmt/format.h>

#include <optional>
#include <string_view>

namespace platform {
class VehicleController;
}

namespace game {

class CarEnterExitController;
class GMLongDrive;

class VehicleFuelController : public engine::SceneBehaviour {
 public:
  // Set by the scene; the three references it leaves empty are found at start.
  engine::Handle<platform::VehicleController> carController;
  engine::Handle<CarEnterExitController> cEController;
  float maxFuelCapacity = 100.0f;        // litres
  float currentFuel = 100.0f;            // litres; the saved level replaces it at start
  float fuelConsumptionRate = 0.5f;      // litres per second
  float lowFuelWarningThreshold = 20.0f;  // percent
  float minimumFuelToStart = 5.0f;       // litres
  engine::Handle<engine::Slider> fuelSlider;  // 0 to 1
  engine::Handle<engine::Text> fuelText;
  engine::Handle<engine::SceneObject> lowFuelWarning;
  engine::Handle<engine::Button> refuelButton;
  engine::Handle<engine::Text> warningText;
  engine::Handle<engine::SceneObject> cashNotAvailablePanel;
  engine::Handle<engine::AudioSource> warningAudioSource;
  std::optional<engine::AudioClip> lowFuelWarningSound;
  std::optional<engine::AudioClip> outOfFuelSound;
  float refuelAmount = 50.0f;  // litres
  float refuelSpeed = 20.0f;   // litres per second
  int lowFuelRefuelCost = 500;
  int highFuelRefuelCost = 250;
  engine::Handle<GMLongDrive> gmLogDerive;
  engine::Handle<engine::SceneObject> petrolCansParent;
  float petrolCanFuelAmount = 20.0f;  // litres
  engine::Handle<engine::AudioSource> cashSpendSound;

  static constexpr std::string_view FUEL_SAVE_KEY = "SavedFuelValue";

  void Start() override;
  void OnFrame() override;
  void OnSuspend(bool paused) override;
  void OnFocusChanged(bool has_focus) override;
  void OnTeardown() override;

  // The refuel button.
  void StartRefuel();
  // A full tank for the station price.
  void StationRefuel();
  void FillPetrolByCan();
  void ShowFuelStationUI(float fullFuelThreshold);
  void HideFuelStationUI();
  void UpdateFuelStationDisplay(float fullFuelThreshold);
  // A full tank, pushed to the car and saved.
  void ResetFuel();
  // Only an amount above 0: added, pushed to the car and saved.
  void AddFuel(float amount);
  float GetFuelPercentage() const;
  int GetRefuelCost() const;
  bool IsOutOfFuel() const { return isOutOfFuel; }
  int GetCurrentCash() const;

  bool IsRefueling() const { return isRefueling; }
  bool WarningShown() const { return warningShown; }
  bool IsAtFuelStation() const { return isAtFuelStation; }

  engine::TimedRoutine RefuelRoutine();
  engine::TimedRoutine HideCashNotAvailablePanelAfterDelay(float delay);

  const engine::MethodTable& ExposedMethods() const override;

 private:
  void InitializeFuelSystem();
  void LoadFuelValue();
  void SaveFuelValue();
  // The level into the store without the flush (a purchase writes it with the cash).
  void WriteFuelValue();
  void UpdateUI();
  void HandleFuelConsumption();
  void CheckFuelStatus();
  void OutOfFuel();
  void RestoreCarFunction();
  void ShowLowFuelWarning();
  void HideLowFuelWarning();
  void EnablePetrolCanColliders();
  void DisablePetrolCanColliders();
  void SetPetrolCanColliders(bool enabled);
  void ShowCashNotAvailablePanel();
  // Charges the price of a purchase made at `fuelBefore` litres.
  void DeductRefuelCash(float fuelBefore);
  // The level set within the tank and pushed to the car (when it differs, for the burn).
  void SetFuel(float litres);
  float Capacity() const;
  int RefuelCostAt(float litres) const;
  float PercentageAt(float litres) const;
  void SetWarning(std::string_view text, const engine::Color& colour);
  void SetRefuelButtonShown(bool shown);
  // "Cash Not Available! Need ${cost}" in red.
  void ShowCashNeeded(int cost);
  void PlayWarning(const std::optional<engine::AudioClip>& clip);

  bool isRefueling = false;
  bool isOutOfFuel = false;
  bool warningShown = false;
  bool isAtFuelStation = false;
  // Litres the running timed refuel has delivered and not yet been paid for.
  float unpaidLitres = 0.0f;
  // Reused for the texts redrawn every frame.
  fmt::memory_buffer text_;
};

}  // namespace game
