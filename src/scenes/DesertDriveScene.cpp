// The "DesertDrive" scene: the long-drive manager with its sounds, the on-foot player beside
// the long-drive car, the two cameras (the vehicle camera follows that car), the activities
// (all hidden: the manager shows the current one), the start spots, and the canvas with the
// HUD, the panels, the info panel and the loading panel (last, so it covers all).
#include "engine/scene/SceneObject.h"
#include "game/modes/GMLongDrive.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/GameModeScene.h"
#include "scenes/LoadingPanel.h"
#include "scenes/SceneBuilders.h"
#include "scenes/SceneKit.h"

#include <array>
#include <string>

namespace scenes {

namespace {

const glm::vec3 kCarStart{0.0f, 0.0f, 10.0f};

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

// The long-drive car. Its children follow the cars' layout: 0 the body (hidden while an
// open-world car is driven), 1 named with the car's number, 2 the wheels, 3 the safety
// shield, 4 the blast effect.
platform::VehicleController& BuildCar(engine::Scene& scene, game::GMLongDrive& manager) {
  engine::SceneObject& car = scene.CreateObject("PlayerCar");
  car.SetTag("Car");
  car.GetTransform().SetLocalPosition(kCarStart);
  car.CreateChild("Body");
  car.CreateChild("0");
  car.CreateChild("Wheels");
  car.CreateChild("SafetyShield").SetActive(false);
  car.CreateChild("BlastEffect").SetActive(false);
  manager.playerCar = car;
  return car.AddComponent<platform::VehicleController>();
}

}  // namespace

void BuildDesertDrive(engine::Scene& scene) {
  game::GMLongDrive& manager = scene.CreateObject("GMLongDrive").AddComponent<game::GMLongDrive>();
  BuildManagerSounds(manager);
  BuildPlayer(scene, manager, kCarStart + glm::vec3(4.0f, 0.0f, 0.0f));
  platform::VehicleController& car = BuildCar(scene, manager);
  BuildCameras(scene, manager).followedVehicle = car;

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
  MakeButton(info, "InfoOkButton", "OK");
  manager.infoPanel = info;

  manager.loading = BuildLoadingPanel(canvas);
}

}  // namespace scenes
