/*
 * Runs the timed hand-over between walking and driving, with the differences between modes left to
 * virtual hooks. Entering first ends pending exits, changes the HUD, and after a wait switches
 * camera, engine, player body and buttons. Leaving first ends pending entries, then works in three
 * steps: player out, car frozen, car released. The follow camera's followedVehicle links the two
 * directions: entry writes it and exit reads it to learn which car to leave. Handles are resolved
 * again after each wait because objects can disappear meanwhile.
 */
#include "game/vehicle/CarEnterExitSequence.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Renderer.h"
#include "engine/scene/FindInScene.h"
#include "game/modes/GameModeManager.h"
#include "game/scene/SceneHelpers.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/vehicle/FollowCamera.h"

namespace game {

namespace {

constexpr double kSwitchInSeconds = 0.2;
// The two exit waits add up: the car is frozen 0.5 s after the tap and released at 1.5 s.
constexpr double kHandOverSeconds = 0.5;
constexpr double kReleaseSeconds = 1.0;

// The body renderers are children 1 and 2 of the character's child 0's child 0.
void EnableBodyRenderer(engine::SceneObject& player, int index, bool enabled) {
  // A null at any level of this walk leaves the renderers as they are, so a character with a
  // different hierarchy simply keeps its body visible.
  engine::SceneObject* model = player.Child(0);
  engine::SceneObject* body = model ? model->Child(0) : nullptr;
  engine::SceneObject* part = body ? body->Child(index) : nullptr;
  if (engine::Renderer* renderer = part ? part->GetComponent<engine::Renderer>() : nullptr) {
    renderer->SetEnabled(enabled);
  }
}

void EnableCapsule(engine::SceneObject& player, bool enabled) {
  if (auto* capsule = player.GetComponent<engine::CapsuleCollider>()) capsule->SetEnabled(enabled);
}

void SetBody(engine::SceneObject& object, bool kinematic, engine::BodyConstraints constraints) {
  if (auto* body = object.GetComponent<engine::PhysicsBody>()) {
    body->SetKinematic(kinematic);
    body->SetConstraints(constraints);
  }
}

void SetCarConstraints(platform::VehicleController& car, engine::BodyConstraints constraints) {
  if (engine::PhysicsBody* body = car.Body()) body->SetConstraints(constraints);
}

void SetCarMarkerActive(platform::VehicleController& car, bool active) {
  if (auto* marker = car.Owner().GetComponent<platform::MinimapMarker>()) marker->SetActive(active);
}

// The image on the minimap's child 0's child 1.
void EnableMinimapImage(const GameModeManager* manager, bool enabled) {
  engine::SceneObject* map = manager ? manager->miniMap.Get() : nullptr;
  engine::SceneObject* frame = map ? map->Child(0) : nullptr;
  engine::SceneObject* image_object = frame ? frame->Child(1) : nullptr;
  if (engine::Image* image = image_object ? image_object->GetComponent<engine::Image>() : nullptr) {
    image->SetEnabled(enabled);
  }
}

void ShowOnFootCanvas(const GameModeManager* manager, bool shown) {
  if (engine::CanvasGroup* canvas = manager ? manager->inventoryCanvas.Get() : nullptr) {
    // Alpha and input change together, because the canvas object itself stays active: an invisible
    // canvas must not go on taking touches.
    canvas->SetAlpha(shown ? 1.0f : 0.0f);
    canvas->SetBlocksInput(shown);
  }
}

// The vehicle camera shown and the on-foot one hidden, or the other way round.
void ShowVehicleCamera(const GameModeManager* manager, bool shown) {
  if (!manager) return;
  SetShown(manager->vehicleCamera, shown);
  SetShown(manager->playerCamera, !shown);
}

platform::FollowCamera* FollowCameraOf(const GameModeManager* manager) {
  engine::SceneObject* camera = manager ? manager->vehicleCamera.Get() : nullptr;
  return camera ? camera->GetComponent<platform::FollowCamera>() : nullptr;
}

// Every getting-in-and-out behaviour of the scene's active objects.
template <typename F>
void ForEachSequence(F&& visit) {
  engine::FindInScene::Each([&](engine::SceneObject& object) {
    if (auto* sequence = object.GetComponent<CarEnterExitSequence>()) visit(*sequence);
    return false;
  });
}

}  // namespace

void CarEnterExitSequence::Start() {
  const GameModeManager* manager = Manager();
  if (!manager) return;
  carEnterBtn = manager->carEnterBtn;
  carExitBtn = manager->carExitBtn;
}

// Answers for the vehicle the camera follows, not for the controller on this object. Before an
// entry's switch has run, that can still be the previously driven car.
platform::VehicleController* CarEnterExitSequence::Car() const {
  const platform::FollowCamera* follow = FollowCameraOf(Manager());
  return follow ? follow->followedVehicle.Get() : nullptr;
}

void CarEnterExitSequence::AfterEnterWheelSetup() {
  // The car being entered is passed along so that ending an exit does not disable its controller.
  // Every sequence is visited because the pending exit may belong to another car's behaviour.
  const platform::VehicleController* entering = Owner().GetComponent<platform::VehicleController>();
  ForEachSequence([entering](CarEnterExitSequence& sequence) { sequence.EndPendingExit(entering); });
  GameModeManager* manager = Manager();
  if (manager) {
    manager->ShowInterstitialAd();
    SetShown(manager->vehicleCanvas, true);
  }
  ShowOnFootCanvas(manager, false);
  StartRoutine(DelayAfterEnter(), "DelayAfterEnter");
}

engine::TimedRoutine CarEnterExitSequence::DelayAfterEnter() {
  co_await engine::RoutineWait::Seconds(kSwitchInSeconds);
  GameModeManager* manager = Manager();
  engine::SceneObject* body = player.Get();

  ShowDriverFigure(true);
  if (body) {
    EnableCapsule(*body, false);
    EnableBodyRenderer(*body, 1, false);
    EnableBodyRenderer(*body, 2, false);
  }
  ShowVehicleCamera(manager, true);
  platform::VehicleController* own = Owner().GetComponent<platform::VehicleController>();
  // Must come before Car() is read below: with a follow camera present, car is then the controller
  // on this object, and the marker and body hooks act on the right vehicle.
  if (platform::FollowCamera* follow = FollowCameraOf(manager)) follow->followedVehicle = own;
  if (own) {
    own->SetEnabled(true);
    own->StartEngine();
  }
  platform::VehicleController* car = Car();
  if (car) SetCarMarkerActive(*car, false);
  ShowArrow(true);
  if (manager) manager->CarMusicOn();
  if (body) {
    if (engine::SceneObject* seat = vehicle.Get()) body->SetParent(seat, true);
    // glm's quaternion constructor takes w first, so this is the identity, no rotation at all.
    body->GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Kinematic and fully frozen, the player's body is not driven by forces while it rides under
    // its new parent.
    SetBody(*body, true, engine::BodyConstraints::FreezePositionAndRotation);
  }
  SetShown(carExitBtn, true);
  SetShown(carEnterBtn, false);
  EnableMinimapImage(manager, false);
  if (car) ShowCarBody(*car, false);
  FinishGettingIn();
}

// Entries are stopped in every sequence before the exit starts, since an entry's late switch would
// undo step 1.
void CarEnterExitSequence::StartGettingOut() {
  ForEachSequence([](CarEnterExitSequence& sequence) { sequence.EndPendingEntry(); });
  StartRoutine(DelayAfterExit(), "DelayAfterExit");
}

engine::TimedRoutine CarEnterExitSequence::DelayAfterExit() {
  // Marks this run as the owner of the leaving-car record. If a second exit starts on this
  // behaviour while the first is waiting, the first holds 1 and exit_serial_ is 2, so the first
  // still handles its own car but no longer touches the record.
  const unsigned serial = ++exit_serial_;
  GameModeManager* manager = Manager();
  engine::SceneObject* body = player.Get();
  platform::VehicleController* car = Car();
  // The car is fixed here for all three steps; reading followedVehicle again after a wait could
  // name a different car.
  const engine::Handle<platform::VehicleController> left(car);
  leaving_car_ = left;
  leaving_car_frozen_ = false;

  // Step 1: the player is on foot again, beside the car.
  isExit = true;
  if (manager) manager->CarMusicOff();
  ShowDriverFigure(false);
  if (body) {
    EnableBodyRenderer(*body, 1, true);
    EnableBodyRenderer(*body, 2, true);
    EnableCapsule(*body, true);
  }
  ShowVehicleCamera(manager, false);
  ShowArrow(false);
  if (car) ShowCarBody(*car, true);
  // Dynamic again, with only rotation frozen: the character can move and fall but does not topple.
  if (body) SetBody(*body, false, engine::BodyConstraints::FreezeRotation);
  if (car) {
    playerPos = car->Owner();
    // Along the world's x from the car's origin, whatever its heading; the player is still
    // parented under the car here.
    if (body) {
      engine::Transform& transform = body->GetTransform();
      transform.SetPosition(car->Owner().GetTransform().Position() + ExitOffset());
      transform.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
  }
  EnableMinimapImage(manager, true);
  if (car) {
    // Only the engine stops now; the controller stays enabled until step 3.
    car->StopEngine();
    SetCarMarkerActive(*car, true);
  }

  co_await engine::RoutineWait::Seconds(kHandOverSeconds);
  // Step 2: the on-foot HUD, the player on its own, the car held still.
  manager = Manager();
  if (manager) SetShown(manager->vehicleCanvas, false);
  ShowOnFootCanvas(manager, true);
  // The player is detached before the car is frozen, so from here on the car's movement no longer
  // carries it.
  if (engine::SceneObject* still_there = player.Get()) still_there->SetParent(nullptr, true);
  if (platform::VehicleController* c = left.Get()) {
    SetCarConstraints(*c, engine::BodyConstraints::FreezePositionAndRotation);
    if (serial == exit_serial_) leaving_car_frozen_ = true;
  }

  co_await engine::RoutineWait::Seconds(kReleaseSeconds);
  // Step 3: the car released and its controls off.
  if (platform::VehicleController* c = left.Get()) {
    SetCarConstraints(*c, engine::BodyConstraints::None);
    c->SetEnabled(false);
  }
  SetShown(carExitBtn, false);
  // An older run must not clear the record of a newer exit, which EndPendingExit needs to release
  // that car.
  if (serial == exit_serial_) {
    leaving_car_.Reset();
    leaving_car_frozen_ = false;
  }
}

// The car of an exit that is stopped here before its step 3 is released as step 3 would have
// released it.
void CarEnterExitSequence::EndPendingExit(const platform::VehicleController* entering) {
  // With no exit pending the record is empty, so no car is touched. An exit stopped at 0.3 s has
  // not frozen its car and the constraints stay as they are; one stopped at 0.8 s has, and they
  // are cleared.
  StopRoutine("DelayAfterExit");
  if (platform::VehicleController* c = leaving_car_.Get()) {
    if (leaving_car_frozen_) SetCarConstraints(*c, engine::BodyConstraints::None);
    if (c != entering) c->SetEnabled(false);
  }
  leaving_car_.Reset();
  leaving_car_frozen_ = false;
}

// Nothing needs undoing here: an entry stopped in its wait has changed only the two HUD canvases,
// and step 2 of the exit that follows sets both back.
void CarEnterExitSequence::EndPendingEntry() { StopRoutine("DelayAfterEnter"); }

const engine::MethodTable& CarEnterExitSequence::ExposedMethods() const {
  static const engine::MethodTable table = engine::MethodTable(&SceneBehaviour::BaseMethods())
                                               .Method("AfterEnterWheelSetup", &CarEnterExitSequence::AfterEnterWheelSetup);
  return table;
}

}  // namespace game
