#pragma once
// A fuel station's trigger zone: when a car (tag "Car") drives in, it tells the car's
// VehicleFuelController that it is at a station and keeps the station message up to date
// while the car stays, whether or not the player sits in it. A car that is switched off
// meanwhile is forgotten without telling its controller; its exit from the zone clears it.

#include "engine/core/Handle.h"
#include "engine/scene/SceneBehaviour.h"
#include "engine/scene/SceneObject.h"

namespace game {

class VehicleFuelController;

class FuelStation : public engine::SceneBehaviour {
 public:
  // Replaced on every car entry.
  engine::Handle<VehicleFuelController> fuelController;
  float fullFuelThreshold = 95.0f;  // percent

  void OnTriggerEnter(const engine::TriggerContact& contact) override;
  void OnTriggerExit(const engine::TriggerContact& contact) override;
  void OnFrame() override;

  // A full tank for the car in the zone, free and without an ad.
  void RefuelCar();
  void SetFuelController(VehicleFuelController* controller);

  bool CarInRange() const { return carInRange; }
  engine::SceneObject* CurrentCar() const { return currentCar.Get(); }

  const engine::MethodTable& ExposedMethods() const override;

 private:
  void Forget();

  bool carInRange = false;
  engine::Handle<engine::SceneObject> currentCar;
};

}  // namespace game
