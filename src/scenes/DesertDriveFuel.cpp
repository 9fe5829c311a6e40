/*
 * Fits the long-drive car with its fuel tank and damage behaviour, and adds the HUD parts, sounds,
 * fuel stations and road obstacles that go with them. AddLongDriveFuelAndDamage creates the car's
 * sounds first, then each behaviour followed by its HUD, and lastly the stations and obstacles.
 * The HUD and station helpers fill in references on a behaviour, so it has to exist before they
 * run.
 */
#include "scenes/DesertDriveFuel.h"

#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/FuelStation.h"
#include "game/vehicle/VehicleFuelController.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/SceneKit.h"
#include "scenes/WorldLayout.h"

#include <string>

namespace scenes {

namespace {

// Makes one barrier per layout entry, named by its index from Barrier0. Collider and height offset
// use the same size constant, so a changed size still leaves the box standing on the road.
void BuildObstacles(engine::Scene& scene) {
  engine::SceneObject& obstacles = scene.CreateObject("Obstacles");
  for (size_t i = 0; i < layout::kDesertObstacles.size(); ++i) {
    engine::SceneObject& barrier = obstacles.CreateChild("Barrier" + std::to_string(i));
    // Standing on the road: the box's centre half its height up.
    barrier.GetTransform().SetPosition(layout::kDesertObstacles[i] +
                                       glm::vec3(0.0f, layout::kDesertObstacleSize.y * 0.5f, 0.0f));
    barrier.AddComponent<engine::BoxCollider>(layout::kDesertObstacleSize);
    barrier.AddComponent<engine::Renderer>(std::vector<engine::Material>{engine::Material("concrete")});
  }
}

// Makes each child of FuelStations a station and hands their parent to the damage behaviour.
// Without that object the reference stays unset here and the rest of the build goes on.
void BuildStations(engine::Scene& scene, game::CarController& damage) {
  engine::SceneObject* stations = scene.FindPath("FuelStations");
  if (!stations) return;
  for (int i = 0; i < stations->ChildCount(); ++i) stations->Child(i)->AddComponent<game::FuelStation>();
  damage.fuelStationTriggersParent = *stations;
}

void BuildFuelHud(engine::SceneObject& hud, game::VehicleFuelController& fuel) {
  engine::Slider& gauge = MakeSlider(hud, "FuelGauge", 0.0f, 1.0f, 1.0f);
  gauge.SetInteractable(false);  // a gauge, not a control
  gauge.SetFillImage(&MakeImage(gauge.Owner(), "Fill", engine::Sprite{"gauge_fill"}));
  fuel.fuelSlider = gauge;
  fuel.fuelText = MakeText(hud, "FuelText");
  engine::SceneObject& low = MakePanel(hud, "LowFuelWarning", false);
  MakeImage(low, "Icon", engine::Sprite{"fuel_warning"});
  fuel.lowFuelWarning = low;
  fuel.warningText = MakeText(hud, "WarningText");
  fuel.refuelButton = MakeButton(hud, "RefuelButton", "REFUEL");
  engine::SceneObject& noCash = MakePanel(hud, "CashNotAvailablePanel", false);
  MakeText(noCash, "Message", "NOT ENOUGH CASH");
  fuel.cashNotAvailablePanel = noCash;
}

void BuildDamageHud(engine::SceneObject& hud, game::CarController& damage) {
  engine::Slider& slider = MakeSlider(hud, "DamageSlider", 0.0f, 1.0f, 0.0f);
  slider.SetInteractable(false);
  damage.damageSlider = slider;
  // The price is only label text here; this function passes no amount to the damage behaviour.
  damage.repairButton = MakeButton(hud, "RepairButton", "REPAIR $200");
  engine::SceneObject& noCash = MakePanel(hud, "InsufficientCashPanel", false);
  MakeText(noCash, "Message", "NOT ENOUGH CASH FOR THE REPAIR");
  damage.insufficientCashPanel = noCash;
  engine::SceneObject& repairing = MakePanel(hud, "CarRepairingPanel", false);
  MakeText(repairing, "Message", "REPAIRING...");
  damage.carRepairingPanel = repairing;
}

}  // namespace

void AddLongDriveFuelAndDamage(engine::Scene& scene, game::GMLongDrive& manager) {
  // The car and the in-car canvas must already be set on the manager, as both handles are
  // dereferenced at once.
  engine::SceneObject& car = *manager.playerCar.Get();
  engine::SceneObject& hud = *manager.vehicleCanvas.Get();

  // Gets no clip here: the low-fuel and out-of-fuel clips are handed to the tank separately,
  // beside this one source.
  engine::AudioSource& warnings = car.CreateChild("FuelWarningSound").AddComponent<engine::AudioSource>();
  engine::AudioSource& explosion = MakeAudio(car, "ExplosionSound", "car_explosion", 3.0);
  // This one source is assigned to both the tank and the damage behaviour.
  engine::AudioSource& cashSpend = MakeAudio(car, "CashSpendSound", "cash_register", 1.0);

  // The cEController, the manager and the petrol cans are left to the tank's own lookups.
  game::VehicleFuelController& fuel = car.AddComponent<game::VehicleFuelController>();
  // The chassis must already be on the car for this to find its VehicleController.
  fuel.carController = car.GetComponent<platform::VehicleController>();
  fuel.warningAudioSource = warnings;
  fuel.lowFuelWarningSound = engine::AudioClip{"low_fuel_beep", 1.0};
  fuel.outOfFuelSound = engine::AudioClip{"out_of_fuel_alarm", 2.0};
  fuel.cashSpendSound = cashSpend;
  BuildFuelHud(hud, fuel);

  game::CarController& damage = car.AddComponent<game::CarController>();
  damage.explosionParticle = car.FindChild("BlastEffect");
  damage.explosionSound = explosion;
  damage.cashSpendSound = cashSpend;
  damage.gmLogDerive = manager;
  BuildDamageHud(hud, damage);

  BuildStations(scene, damage);
  BuildObstacles(scene);
}

}  // namespace scenes
