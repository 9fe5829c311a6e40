#pragma once
// The long-drive car's damage, repair and fuel-station pointer. Hard collisions add damage
// (shown on a slider); at 95 the car blows up (explosion, sound, a kinematic body) and 3 s
// later the long-drive manager hears "PlayerCarBlast". The repair button, shown above 5
// damage, repairs the car for repairCost cash after 2 s. Once every checkInterval seconds
// the nearest fuel station within activationDistance shows its first child, the others'
// are hidden.
//
// Choices where the tuning or the timing would break the repair:
// - one repair at a time: a tap while a repair runs shows the interstitial and nothing more;
// - a repair whose car blows up during its 2 s charges nothing and repairs nothing (the
//   repairing panel goes);
// - a negative repair amount or cost is refused with a warning.

#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/routine/TimedRoutine.h"
#include "engine/scene/SceneBehaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Widgets.h"

#include <vector>

namespace engine {
class PhysicsBody;
}

namespace game {

class CarController : public engine::SceneBehaviour {
 public:
  // Set by the scene.
  engine::Handle<engine::SceneObject> Bonet_Object;
  bool IsBonetOpen = true;
  engine::Handle<engine::SceneObject> Diggi;
  bool IsDiggiOpen = true;
  engine::Handle<engine::SceneObject> fuelStationTriggersParent;  // children: the station triggers
  float activationDistance = 50.0f;  // world units
  float checkInterval = 1.0f;        // seconds
  engine::Handle<engine::Slider> damageSlider;
  float currentDamage = 0.0f;
  float maxDamage = 100.0f;
  float lowCollisionDamage = 5.0f;
  float highCollisionDamage = 10.0f;
  float collisionForceThreshold = 5.0f;  // world units per second
  engine::Handle<engine::SceneObject> explosionParticle;
  engine::Handle<engine::AudioSource> explosionSound;
  int repairCost = 200;
  engine::Handle<engine::SceneObject> insufficientCashPanel;
  engine::Handle<engine::SceneObject> carRepairingPanel;
  engine::Handle<engine::AudioSource> cashSpendSound;
  engine::Handle<engine::Button> repairButton;
  engine::Handle<engine::SceneBehaviour> gmLogDerive;  // receives "CashUpdate" and "PlayerCarBlast"

  void Start() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnTeardown() override;
  void OnCollisionEnter(const engine::CollisionContact& contact) override;

  // The repair button: a paid repair.
  void RepairCar();
  // Damage taken off for free; the repair button is not refreshed.
  void RepairCar(float repairAmount);
  void ResetCar();
  bool CanRepairCar() const;
  bool IsRepairPossible() const;
  int GetRepairCost() const { return repairCost; }
  void SetRepairCost(int newCost);
  void UpdateRepairButton();
  float GetCurrentDamage() const { return currentDamage; }
  bool IsCarDestroyed() const { return isCarDestroyed; }
  bool IsRepairing() const { return isRepairing; }
  void ManuallyActivateTriggerChildren(int triggerIndex);
  void DeactivateAllTriggerChildren();
  engine::SceneObject* GetActiveFuelStationChild() const { return currentActiveFuelStationChild.Get(); }
  bool IsAnyFuelStationChildActive() const { return static_cast<bool>(currentActiveFuelStationChild); }
  void SetBonet_OpenOrClose();
  void SetDiggi_OpenOrClose();

  engine::TimedRoutine CheckFuelStationDistance();
  engine::TimedRoutine CarRepairDelay();
  engine::TimedRoutine CallPlayerCarBlastAfterDelay(float delay);
  engine::TimedRoutine HideInsufficientCashPanelAfterDelay(float delay);

  const engine::MethodTable& ExposedMethods() const override;

 private:
  void InitializeFuelStations();
  void StartFuelStationManagement();
  void StopFuelStationManagement();
  void InitializeDamageSystem();
  void SetupRepairButton();
  void UpdateRepairButtonState();
  void AddDamage(float damage);
  void Destroycar();
  void ShowInsufficientCashMessage();
  // Hides the first child of every station, then shows the first child of `trigger`.
  void ActivateTriggerChildren(engine::SceneObject* trigger);
  void SetDamage(float damage);

  std::vector<engine::Handle<engine::SceneObject>> fuelStationTriggers;
  bool hasFuelStationTriggers = false;  // the list was filled at start
  engine::Handle<engine::SceneObject> currentActiveFuelStationChild;
  bool fuelStationCheckRoutine = false;  // the proximity routine runs
  bool isCarDestroyed = false;
  bool isRepairing = false;
  engine::Handle<engine::PhysicsBody> carPhysicsBody;
};

}  // namespace game
