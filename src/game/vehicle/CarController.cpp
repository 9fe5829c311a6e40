/*
 * Runs the player's car outside its driving: collision damage up to the explosion, the paid
 * repair, and the signs of nearby fuel stations. Collisions feed AddDamage, which updates the
 * slider and the repair button and blows the car up at the limit. The repair takes its money only
 * after a delay, and a timed loop lights the sign of the nearest station. isCarDestroyed ties
 * these together: once set, it blocks damage, repair and the bonnet and boot toggles until
 * ResetCar clears it.
 */
#include "game/vehicle/CarController.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/ParticleSystem.h"
#include "game/modes/GMLongDrive.h"
#include "game/scene/SceneHelpers.h"
#include "game/state/CashBalance.h"
#include "game/state/PrefsManager.h"
#include "platform/vehicle/VehicleController.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

constexpr float kDamagingSpeed = 1.0f;    // a collision must be faster than this to do damage
// SetDamage caps the damage at maxDamage, so a maxDamage below 95 would mean a car that never
// blows up.
constexpr float kBlowUpDamage = 95.0f;
constexpr float kRepairableDamage = 5.0f;  // the repair button shows above this
constexpr float kRepairSeconds = 2.0f;
constexpr float kBlastMessageSeconds = 3.0f;
constexpr float kCashPanelSeconds = 3.0f;
// StopRoutine finds the loop by this name, so the start and the stop must use the same one.
constexpr const char* kProximityRoutine = "CheckFuelStationDistance";

void Play(const engine::Handle<engine::AudioSource>& sound) {
  if (engine::AudioSource* s = sound.Get()) s->Play();
}

void Message(const engine::Handle<engine::SceneBehaviour>& receiver, const char* method) {
  if (engine::SceneBehaviour* r = receiver.Get()) engine::NamedMessage(r->Owner(), method);
}

}  // namespace

// ---- lifecycle ----

void CarController::Start() {
  InitializeFuelStations();
  StartFuelStationManagement();
  InitializeDamageSystem();
}

void CarController::OnEnabled() {
  // Restarts the loop that OnDisabled stopped. Before InitializeFuelStations has run there are no
  // stations to watch, and a destroyed car stays without the loop.
  if (hasFuelStationTriggers && !fuelStationTriggers.empty() && !isCarDestroyed) StartFuelStationManagement();
}

void CarController::OnDisabled() { StopFuelStationManagement(); }

void CarController::OnTeardown() { StopFuelStationManagement(); }

void CarController::InitializeFuelStations() {
  engine::SceneObject* root = fuelStationTriggersParent.Get();
  if (!root) return;
  // Emptied first, so a second run would not list each station twice.
  fuelStationTriggers.clear();
  for (int i = 0; i < root->ChildCount(); ++i) {
    engine::SceneObject* trigger = root->Child(i);
    fuelStationTriggers.emplace_back(trigger);
    if (engine::SceneObject* sign = trigger->Child(0)) sign->SetActive(false);
  }
  hasFuelStationTriggers = true;
}

void CarController::InitializeDamageSystem() {
  carPhysicsBody = Owner().GetComponent<engine::PhysicsBody>();
  if (engine::Slider* slider = damageSlider.Get()) {
    slider->SetMax(maxDamage);
    slider->SetValue(currentDamage);
  }
  SetShown(explosionParticle, false);
  SetShown(insufficientCashPanel, false);
  SetupRepairButton();
  UpdateRepairButtonState();
}

void CarController::SetupRepairButton() {
  engine::Button* button = repairButton.Get();
  if (!button) return;
  button->OnClick.RemoveAllListeners();
  button->OnClick.AddListener([self = engine::Handle<CarController>(this)] {
    if (CarController* car = self.Get()) car->RepairCar();
  });
}

// ---- fuel stations ----

void CarController::StartFuelStationManagement() {
  // The flag keeps a single loop running, whether Start, OnEnabled or ResetCar asks for it.
  if (fuelStationCheckRoutine || !Owner().ActiveInHierarchy()) return;
  StartRoutine(CheckFuelStationDistance(), kProximityRoutine);
  fuelStationCheckRoutine = true;
}

void CarController::StopFuelStationManagement() {
  if (!fuelStationCheckRoutine) return;
  StopRoutine(kProximityRoutine);
  fuelStationCheckRoutine = false;
}

engine::TimedRoutine CarController::CheckFuelStationDistance() {
  for (;;) {
    // The wait comes first, also ahead of the continue below, so a car without stations does not
    // spin here without a pause.
    co_await engine::RoutineWait::Seconds(checkInterval);
    if (!hasFuelStationTriggers || fuelStationTriggers.empty()) continue;
    const glm::vec3 car = Owner().GetTransform().Position();
    engine::SceneObject* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const engine::Handle<engine::SceneObject>& handle : fuelStationTriggers) {
      engine::SceneObject* trigger = handle.Get();
      if (!trigger) continue;
      const float distance = glm::length(trigger->GetTransform().Position() - car);
      // With a range of 10 and stations at 12, 8 and 6, the first is out of range, the second is
      // taken and the third replaces it. On a tie the earlier one stays.
      if (distance <= activationDistance && distance < best) {
        nearest = trigger;
        best = distance;
      }
    }
    // With no station in range this passes null, which hides the signs.
    ActivateTriggerChildren(nearest);
  }
}

// Hides the signs of all stations before showing one, so at most one is lit whichever was lit
// before.
void CarController::ActivateTriggerChildren(engine::SceneObject* trigger) {
  for (const engine::Handle<engine::SceneObject>& handle : fuelStationTriggers) {
    if (engine::SceneObject* station = handle.Get()) {
      if (engine::SceneObject* sign = station->Child(0)) sign->SetActive(false);
    }
  }
  currentActiveFuelStationChild.Reset();
  if (!trigger) return;
  if (engine::SceneObject* sign = trigger->Child(0)) {
    sign->SetActive(true);
    currentActiveFuelStationChild = sign;
  }
}

// Lasts only until the next pass of the proximity loop, if it is running, which chooses again by
// distance.
void CarController::ManuallyActivateTriggerChildren(int triggerIndex) {
  if (triggerIndex < 0 || triggerIndex >= static_cast<int>(fuelStationTriggers.size())) return;
  ActivateTriggerChildren(fuelStationTriggers[static_cast<size_t>(triggerIndex)].Get());
}

void CarController::DeactivateAllTriggerChildren() {
  if (hasFuelStationTriggers) ActivateTriggerChildren(nullptr);
}

// ---- damage ----

void CarController::OnCollisionEnter(const engine::CollisionContact& contact) {
  if (isCarDestroyed) return;
  const float speed = glm::length(contact.relativeVelocity);
  float damage = 0.0f;
  // The hard tier is tested first. With a threshold of 10, a speed of 12 does highCollisionDamage,
  // 5 does lowCollisionDamage, and exactly 1 does none.
  if (speed >= collisionForceThreshold) {
    damage = highCollisionDamage;
  } else if (speed > kDamagingSpeed) {
    damage = lowCollisionDamage;
  }
  if (damage > 0.0f) AddDamage(damage);
}

void CarController::SetDamage(float damage) {
  // The inner max keeps the upper bound from falling below 0, since std::clamp is undefined when
  // its bounds are reversed.
  currentDamage = std::clamp(damage, 0.0f, std::max(0.0f, maxDamage));
  if (engine::Slider* slider = damageSlider.Get()) slider->SetValue(currentDamage);
}

void CarController::AddDamage(float damage) {
  if (isCarDestroyed) return;
  SetDamage(currentDamage + damage);
  UpdateRepairButtonState();
  // Tested on the clamped value: with a maxDamage of 100, damage of 90 plus 10 reaches 100 and
  // blows the car up.
  if (currentDamage >= kBlowUpDamage) Destroycar();
}

void CarController::Destroycar() {
  if (isCarDestroyed) return;
  // Set before the steps below: UpdateRepairButtonState reads it to hide the button, and a further
  // call returns at the check above.
  isCarDestroyed = true;
  if (engine::SceneObject* explosion = explosionParticle.Get()) {
    explosion->SetActive(true);
    if (auto* particles = explosion->GetComponent<engine::ParticleSystem>()) particles->Play();
  }
  Play(explosionSound);
  // A kinematic body no longer reacts to forces, so the wreck stays put; ResetCar undoes this.
  if (engine::PhysicsBody* body = carPhysicsBody.Get()) body->SetKinematic(true);
  StopFuelStationManagement();
  UpdateRepairButtonState();
  StartRoutine(CallPlayerCarBlastAfterDelay(kBlastMessageSeconds), "CallPlayerCarBlastAfterDelay");
}

engine::TimedRoutine CarController::CallPlayerCarBlastAfterDelay(float delay) {
  co_await engine::RoutineWait::Seconds(delay);
  Message(gmLogDerive, "PlayerCarBlast");
}

void CarController::ResetCar() {
  isCarDestroyed = false;
  SetDamage(0.0f);
  SetShown(explosionParticle, false);
  if (engine::PhysicsBody* body = carPhysicsBody.Get()) body->SetKinematic(false);
  StartFuelStationManagement();
}

// ---- repair ----

void CarController::UpdateRepairButton() { UpdateRepairButtonState(); }

void CarController::UpdateRepairButtonState() {
  engine::Button* button = repairButton.Get();
  if (!button) return;
  // Damage of exactly 5 does not offer the button, though IsRepairPossible accepts anything above
  // 0.
  const bool offered = currentDamage > kRepairableDamage && !isCarDestroyed;
  button->Owner().SetActive(offered);
  button->SetInteractable(offered);
}

bool CarController::IsRepairPossible() const { return !isCarDestroyed && currentDamage > 0.0f; }

bool CarController::CanRepairCar() const { return IsRepairPossible() && PrefsManager::CashPref() >= repairCost; }

void CarController::SetRepairCost(int newCost) {
  if (newCost < 0) {
    engine::Log::Warning("Repair cost {} refused: the repair keeps costing {}", newCost, repairCost);
    return;
  }
  repairCost = newCost;
  UpdateRepairButtonState();
}

void CarController::RepairCar(float repairAmount) {
  if (isCarDestroyed) return;
  // Written as a negated test so that NaN, for which each comparison is false, is refused along
  // with negative amounts.
  if (!(repairAmount >= 0.0f)) {
    engine::Log::Warning("Repair of {} refused: a repair cannot add damage", repairAmount);
    return;
  }
  SetDamage(currentDamage - repairAmount);
}

void CarController::RepairCar() {
  if (GMLongDrive* manager = GMLongDrive::Instance.Get()) manager->ShowInterstitialAd();
  // isRepairing stops a second press during the wait from starting a second repair and charging
  // twice.
  if (isCarDestroyed || currentDamage <= 0.0f || isRepairing) return;
  // A negative cost would pay the player: 100 - (-50) leaves 150.
  if (repairCost < 0) {
    engine::Log::Warning("Repair refused: its cost is {}", repairCost);
    return;
  }
  if (PrefsManager::CashPref() < repairCost) {
    ShowInsufficientCashMessage();
    return;
  }
  SetShown(carRepairingPanel, true);
  isRepairing = true;
  StartRoutine(CarRepairDelay(), "CarRepairDelay");
}

engine::TimedRoutine CarController::CarRepairDelay() {
  co_await engine::RoutineWait::Seconds(kRepairSeconds);
  // Cleared before the destroyed check, so a car that blew up during the wait does not keep later
  // repairs blocked.
  isRepairing = false;
  SetShown(carRepairingPanel, false);
  if (isCarDestroyed) co_return;  // nothing left to repair: nothing is charged
  // The balance was checked 2 s earlier and may have dropped since, so the charge takes what is
  // left instead of going below 0. CashUpdate follows the write, so a receiver reading the balance
  // finds the new one.
  SpendCashDownToZero(repairCost);
  Message(gmLogDerive, "CashUpdate");
  Play(cashSpendSound);
  if (auto* vehicle = Owner().GetComponent<platform::VehicleController>()) vehicle->Repair();
  SetDamage(0.0f);
  UpdateRepairButtonState();
}

void CarController::ShowInsufficientCashMessage() {
  // Without a panel there is nothing to hide later, so no routine is started.
  if (!insufficientCashPanel) return;
  SetShown(insufficientCashPanel, true);
  StartRoutine(HideInsufficientCashPanelAfterDelay(kCashPanelSeconds), "HideInsufficientCashPanelAfterDelay");
}

engine::TimedRoutine CarController::HideInsufficientCashPanelAfterDelay(float delay) {
  co_await engine::RoutineWait::Seconds(delay);
  SetShown(insufficientCashPanel, false);
}

// ---- bonnet and boot ----

void CarController::SetBonet_OpenOrClose() {
  // Only flips the flag; a destroyed car keeps the state it had.
  if (!isCarDestroyed) IsBonetOpen = !IsBonetOpen;
}

void CarController::SetDiggi_OpenOrClose() {
  if (!isCarDestroyed) IsDiggiOpen = !IsDiggiOpen;
}

const engine::MethodTable& CarController::ExposedMethods() const {
  static const engine::MethodTable table =
      engine::MethodTable(&SceneBehaviour::BaseMethods())
          .Method("RepairCar", static_cast<void (CarController::*)()>(&CarController::RepairCar))
          .Method("ResetCar", &CarController::ResetCar)
          .Method("SetRepairCost", &CarController::SetRepairCost)
          .Method("UpdateRepairButton", &CarController::UpdateRepairButton)
          .Method("ManuallyActivateTriggerChildren", &CarController::ManuallyActivateTriggerChildren)
          .Method("DeactivateAllTriggerChildren", &CarController::DeactivateAllTriggerChildren)
          .Method("SetBonet_OpenOrClose", &CarController::SetBonet_OpenOrClose)
          .Method("SetDiggi_OpenOrClose", &CarController::SetDiggi_OpenOrClose);
  return table;
}

}  // namespace game
