/*
 * Gives the mission code one way to reach the manager, the followed car and indexed scene objects.
 * Absent objects come back as nullptr, so callers test the result and skip their step.
 */
#include "game/missions/MissionScene.h"

#include "engine/log/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "game/modes/GMOpenWorld.h"
#include "platform/vehicle/FollowCamera.h"

namespace game {

GMOpenWorld* OpenWorld() { return GMOpenWorld::Instance.Get(); }

// Any missing link in the chain gives nullptr. Whether the camera is shown is not asked, so the
// car can still be found while a cut-scene hides the camera.
platform::VehicleController* DrivenCar() {
  GMOpenWorld* manager = OpenWorld();
  engine::SceneObject* camera = manager ? manager->vehicleCamera.Get() : nullptr;
  const auto* follow = camera ? camera->GetComponent<platform::FollowCamera>() : nullptr;
  return follow ? follow->followedVehicle.Get() : nullptr;
}

engine::SceneObject* IndexedChild(const engine::Handle<engine::SceneObject>& parent, int index, std::string_view what) {
  engine::SceneObject* p = parent.Get();
  if (!p) {
    engine::Log::Warning("The scene sets no object holding {}: step skipped", what);
    return nullptr;
  }
  engine::SceneObject* child = p->Child(index);
  if (!child) {
    engine::Log::Warning("{} has no child {} ({} children) for {}: step skipped", p->Path(), index, p->ChildCount(),
                         what);
  }
  return child;
}

// The freeze lasts until the constraints are lifted again, as LevelsManager does.
void FreezeAndStopEngine(platform::VehicleController* car) {
  if (!car) return;
  if (engine::PhysicsBody* body = car->Body()) body->SetConstraints(engine::BodyConstraints::FreezePositionAndRotation);
  car->StopEngine();
}

}  // namespace game
