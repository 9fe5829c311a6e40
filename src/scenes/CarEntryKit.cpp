/*
 * Wires getting in and out of cars for two kinds of scene. In the open world each car gets a
 * helper and a trigger zone whose events call the helper and toggle the shared enter button. In
 * the long drive a single controller on the player's car is bound to the enter, exit and flip
 * buttons. Handles on the manager are read while wiring, so the manager must be filled in
 * beforehand.
 */
#include "scenes/CarEntryKit.h"

#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "game/scene/TriggerController.h"
#include "game/vehicle/CarEnterExitController.h"
#include "game/vehicle/PlayerCarEnterExitHelper.h"
#include "scenes/SceneKit.h"
#include "scenes/WorldKit.h"

#include <glm/glm.hpp>

namespace scenes {

namespace {

// Around the car: an open-world player gets out inside it (2.5 along x).
const glm::vec3 kOpenWorldZone{7.0f, 3.0f, 9.0f};

// Under the car's "Entry" (its child 0), which the shop keeps hidden until the car is bought.
game::TriggerController& MakeEnterZone(engine::SceneObject& car, const glm::vec3& size) {
  engine::SceneObject* entry = car.Child(0);
  // Under Entry, the zone is inactive in the hierarchy while Entry is hidden; without an Entry the
  // car itself carries the zone. The position passed is the car's own, not Entry's, because the
  // zone has to surround the car.
  engine::SceneObject& zone = MakeZone(entry ? *entry : car, "EnterZone", car.GetTransform().Position(), size);
  return zone.AddComponent<game::TriggerController>();
}

void ShowOnEvent(engine::EditorEvent<>& event, const engine::Handle<engine::Button>& button, bool shown) {
  // A button that is not set adds no listener. The button's owner is what gets switched, so the
  // whole object appears or goes.
  if (engine::Button* b = button.Get()) {
    event.AddSceneListener(engine::Handle<engine::SceneObject>(&b->Owner()), &engine::SceneObject::SetActive, shown);
  }
}

}  // namespace

void AddOpenWorldCarEntry(engine::Scene& scene, game::GMOpenWorld& manager) {
  engine::SceneObject* cars = scene.FindPath("Cars");
  if (!cars) {
    engine::Log::Error("The open world has no \"Cars\": no car can be entered");
    return;
  }
  // May be null when the scene has no such object; the cars are still wired, and each helper is
  // given the null.
  engine::SceneObject* spots = scene.FindPath("ParkingSpots");
  for (int i = 0; i < cars->ChildCount(); ++i) {
    engine::SceneObject& car = *cars->Child(i);
    auto& helper = car.AddComponent<game::PlayerCarEnterExitHelper>();
    helper.vehicle = car;
    helper.player = manager.player;
    helper.carRandomPositions = spots;
    game::TriggerController& zone = MakeEnterZone(car, kOpenWorldZone);
    zone.TriggerEnter.AddSceneListener(engine::Handle<game::PlayerCarEnterExitHelper>(&helper),
                                        &game::PlayerCarEnterExitHelper::CarEnterFunction);
    ShowOnEvent(zone.TriggerEnter, manager.carEnterBtn, true);
    ShowOnEvent(zone.TriggerExit, manager.carEnterBtn, false);
  }
}

void AddLongDriveCarEntry(engine::Scene& /*scene*/, game::GMLongDrive& manager) {
  engine::SceneObject* car = manager.playerCar.Get();
  if (!car) {
    engine::Log::Error("The long drive has no playerCar: it cannot be entered");
    return;
  }
  auto& controller = car->AddComponent<game::CarEnterExitController>();
  controller.vehicle = *car;
  controller.player = manager.player;
  engine::SceneObject& driver = car->CreateChild("DriverFigure");
  driver.AddComponent<engine::Renderer>();
  driver.SetActive(false);
  controller.demePlayer = driver;
  engine::SceneObject& arrow = car->CreateChild("ArrowIndicator");
  arrow.AddComponent<engine::Renderer>();
  arrow.SetActive(false);
  controller.arrowIndicator = arrow;

  if (engine::Button* enter = manager.carEnterBtn.Get()) {
    OnClick(*enter, controller, &game::CarEnterExitController::CarEnterFunction);
  }
  if (engine::Button* exit = manager.carExitBtn.Get()) {
    OnClick(*exit, controller, &game::CarEnterExitController::CarExitFunction);
  }
  // The flip button is created here, unlike enter and exit, which the manager already holds.
  if (engine::SceneObject* hud = manager.vehicleCanvas.Get()) {
    OnClick(MakeButton(*hud, "FlipButton", "FLIP CAR"), controller, &game::CarEnterExitController::FlipCarButton);
  }
}

}  // namespace scenes
