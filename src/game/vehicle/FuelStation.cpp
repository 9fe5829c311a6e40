/*
 * Connects a car's fuel controller to this station while the car is inside the trigger. Entering
 * stores the car and its controller and opens the station display, each frame refreshes it, and
 * leaving hides it and clears the record. RefuelCar relies on that record and does nothing without
 * it.
 */
#include "game/vehicle/FuelStation.h"

#include "engine/physics/PhysicsTypes.h"
#include "game/vehicle/VehicleFuelController.h"

namespace game {

namespace {
constexpr const char* kCarTag = "Car";
}  // namespace

void FuelStation::OnTriggerEnter(const engine::TriggerContact& contact) {
  engine::SceneObject& car = contact.otherObject;
  if (!car.CompareTag(kCarTag)) return;
  currentCar = car;
  // The tagged collider may sit below or above the controller in the car's hierarchy, so parents
  // are searched first, then children.
  VehicleFuelController* controller = car.GetComponentInParent<VehicleFuelController>();
  if (!controller) controller = car.GetComponentInChildren<VehicleFuelController>();
  fuelController = controller;
  if (!controller) return;
  carInRange = true;
  controller->ShowFuelStationUI(fullFuelThreshold);
}

void FuelStation::OnFrame() {
  if (!carInRange) return;
  VehicleFuelController* controller = fuelController.Get();
  engine::SceneObject* car = currentCar.Get();
  if (!controller || !car) return;
  if (car->ActiveInHierarchy()) {
    controller->UpdateFuelStationDisplay(fullFuelThreshold);
  } else {
    // A car switched off inside the trigger is dropped here; an exit event arriving later no
    // longer matches currentCar and is ignored.
    Forget();
  }
}

void FuelStation::OnTriggerExit(const engine::TriggerContact& contact) {
  engine::SceneObject& car = contact.otherObject;
  // Only the car that entered last ends the visit.
  if (!car.CompareTag(kCarTag) || currentCar.Get() != &car) return;
  carInRange = false;
  if (VehicleFuelController* controller = fuelController.Get()) controller->HideFuelStationUI();
  fuelController.Reset();
  currentCar.Reset();
}

void FuelStation::Forget() {
  carInRange = false;
  fuelController.Reset();
  currentCar.Reset();
}

void FuelStation::RefuelCar() {
  if (VehicleFuelController* controller = fuelController.Get(); controller && carInRange) controller->ResetFuel();
}

void FuelStation::SetFuelController(VehicleFuelController* controller) { fuelController = controller; }

const engine::MethodTable& FuelStation::ExposedMethods() const {
  static const engine::MethodTable table =
      engine::MethodTable(&SceneBehaviour::BaseMethods()).Method("RefuelCar", &FuelStation::RefuelCar);
  return table;
}

}  // namespace game
