// The "DesertDrive" scene: the long-drive manager with its sounds, the on-foot player beside
// the long-drive car, the two cameras (the vehicle camera follows that car), the activities
// (all hidden: the manager shows the current one), the start spots, and the canvas with the
// HUD, the panels, the info panel and the loading panel (last, so it covers all). The world:
// the ground, the long-drive road along +z, the fuel stations, the petrol cans and water.
#include "engine/scene/SceneObject.h"
#include "game/modes/GMLongDrive.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/CarEntryKit.h"
#include "scenes/AdControllersKit.h"
#include "scenes/AdsKit.h"
#include "scenes/DesertDriveFuel.h"
#include "scenes/GameModeScene.h"
#include "scenes/LoadingPanel.h"
#include "scenes/PickupKit.h"
#include "scenes/SceneBuilders.h"
#include "scenes/SceneHelpersKit.h"
#include "scenes/SceneKit.h"
#include "scenes/WorldKit.h"
#include "scenes/WorldLayout.h"

#include "engine/physics/Collider.h"

#include <array>
#include <string>

namespace scenes {

namespace {

const glm::vec3 kCarStart = layout::kDesertCarStart;

struct Spot {
  glm::vec3 position;
  float yaw_degrees;
};
constexpr std::array<Spot, 3> kCarSpots = {{
    {{0.0f, 0.0f, 10.0f}, 0.0f},
    {{120.0f, 0.0f, -40.0f}, 90.0f},
    {{-80.0f, 0.0f, 60.0f}, 180.0f},
}};

constexpr std::array<const char*, 4> kActivities = {"Activity0", "Activity1", "Activity2", "Activity3"};

// The long-drive car, in the cars' layout (WorldKit.h). It waits with its engine running,
// so that it drives as soon as someone is at the wheel.
platform::VehicleController& BuildCar(engine::Scene& scene, game::GMLongDrive& manager) {
  engine::SceneObject& car = scene.CreateObject("PlayerCar");
  platform::VehicleController& controller = MakeCar(car, 0, kCarStart);
  controller.engineRunningAtStart = true;
  manager.playerCar = car;
  return controller;
}

void BuildWorld(engine::Scene& scene) {
  MakeGround(scene);
  MakeRoad(scene, "Road", layout::kDesertRoadCenter, layout::kDesertRoadSize);
  // Child i is station i; its first child is the sign that the nearest station shows.
  engine::SceneObject& stations = scene.CreateObject("FuelStations");
  for (int i = 0; i < static_cast<int>(layout::kFuelStations.size()); ++i) {
    engine::SceneObject& station = MakeZone(stations, "FuelStation" + std::to_string(i),
                                            layout::kFuelStations[static_cast<size_t>(i)], layout::kFuelStationSize);
    station.CreateChild("Sign").SetActive(false);
  }
  engine::SceneObject& cans = scene.CreateObject("Petrol Cans");
  for (int i = 0; i < static_cast<int>(layout::kPetrolCans.size()); ++i) {
    engine::SceneObject& can = cans.CreateChild("PetrolCan" + std::to_string(i));
    can.GetTransform().SetPosition(layout::kPetrolCans[static_cast<size_t>(i)]);
    can.AddComponent<engine::BoxCollider>(glm::vec3(0.5f));
  }
  MakeWaterZone(scene, "Water", layout::kDesertWater, layout::kDesertWaterSize);
}

}  // namespace

void BuildDesertDrive(engine::Scene& scene) {
  game::GMLongDrive& manager = scene.CreateObject("GMLongDrive").AddComponent<game::GMLongDrive>();
  BuildManagerSounds(manager);
  BuildPlayer(scene, manager, layout::kDesertPlayerStart);
  platform::VehicleController& car = BuildCar(scene, manager);
  BuildCameras(scene, manager).followedVehicle = car;
  BuildWorld(scene);

  engine::SceneObject& activities = scene.CreateObject("Activities");
  for (const char* name : kActivities) activities.CreateChild(name).SetActive(false);
  manager.activities = activities;

  engine::SceneObject& spots = scene.CreateObject("CarPositions");
  for (int i = 0; i < static_cast<int>(kCarSpots.size()); ++i) {
    engine::Transform& spot = spots.CreateChild("Spot" + std::to_string(i)).GetTransform();
    spot.SetLocalPosition(kCarSpots[static_cast<size_t>(i)].position);
    spot.SetLocalEulerAngles(glm::vec3(0.0f, kCarSpots[static_cast<size_t>(i)].yaw_degrees, 0.0f));
  }
  manager.carPositions = spots;

  // The long drive's safety buttons are never switched: shown as the scene has them.
  engine::SceneObject& canvas =
      BuildGameModeCanvas(scene, manager, HudLayout{.safety_period_button = false, .safety_buttons_shown = true});

  // The info typewriter types into child 0 and binds the button on child 1.
  engine::SceneObject& info = MakeFullScreenPanel(canvas, "InfoPanel", false);
  MakeText(info, "InfoText");
  OnClick(MakeButton(info, "InfoOkButton", "OK"), manager, &game::GMLongDrive::CloseInfoPanel);
  manager.infoPanel = info;

  AddDesertDriveHelpers(scene, manager, canvas);
  engine::SceneObject& noAdsPanel = BuildAdsNotAvailablePanel(canvas);
  BuildPausePanel(canvas, manager);
  manager.loading = BuildLoadingPanel(canvas);
  AddLongDriveCarEntry(scene, manager);
  AddAdsObjects(scene);
  AddLongDriveFuelAndDamage(scene, manager);
  AddLongDrivePickups(scene, manager);
  AddGameModeRewardedAd(scene, canvas, noAdsPanel, manager);
}

}  // namespace scenes
