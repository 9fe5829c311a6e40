#pragma once
// The long drive's fuel and damage, as the editor wires them: the tank and the damage model
// on the long-drive car, the station zones, the obstacles to hit, and the in-car gauges,
// buttons and panels. The scene's builder calls it once, after the car, the world and the
// canvas are built.

#include "engine/scene/Scene.h"
#include "game/modes/GMLongDrive.h"

namespace scenes {

// On the manager's playerCar: a VehicleFuelController and a CarController, with the sounds
// "FuelWarningSound", "ExplosionSound" and "CashSpendSound" as car children (its
// "BlastEffect" is the explosion). A FuelStation on each child of "FuelStations". "Obstacles"
// on the road. Under the in-car HUD: "FuelGauge" (its fill "Fill"), "FuelText",
// "LowFuelWarning", "WarningText", "RefuelButton" (shown from the start, so the timed refuel
// is offered before the first station), "DamageSlider", "RepairButton" and the panels
// "CashNotAvailablePanel", "InsufficientCashPanel" and "CarRepairingPanel".
void AddLongDriveFuelAndDamage(engine::Scene& scene, game::GMLongDrive& manager);

}  // namespace scenes
