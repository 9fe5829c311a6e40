#pragma once
// Getting into and out of the long-drive car (scene "DesertDrive", manager GMLongDrive), on
// the car's object beside its VehicleController and PhysicsBody. The scene binds the enter
// and exit buttons to CarEnterFunction and CarExitFunction, and the flip button to
// FlipCarButton. isExit, true while the player is on foot, switches the fuel model.

#include "engine/core/Handle.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/routine/TimedRoutine.h"
#include "engine/scene/SceneObject.h"
#include "game/vehicle/CarEnterExitSequence.h"

namespace game {

class CarEnterExitController : public CarEnterExitSequence {
 public:
  CarEnterExitController() : CarEnterExitSequence(true) {}

  // Set by the scene: shown only while driving.
  engine::Handle<engine::SceneObject> demePlayer;      // the driver figure
  engine::Handle<engine::SceneObject> arrowIndicator;  // the arrow indicator

  // The enter button: getting in.
  void CarEnterFunction();
  // The exit button: getting out (both start DelayAfterExit).
  void CarExitFunction();
  void AfterExitWheelSetup();
  // The enter button shown / hidden (the pickup ray shows it while it meets a car).
  void CarEnterBtnActive();
  void CarEnterBtnDeActive();

  // Puts the car back on its wheels: raised 0.5, pitch and roll cleared, heading kept; its
  // body held kinematic for 0.25 s and then released at rest.
  void FlipCarButton();
  engine::TimedRoutine EnablePhysicsAfterDelay(engine::Handle<engine::PhysicsBody> rb);
  // The height of the ground straight below this object (a ray down without limit on the
  // default layers), or 0 when the ray meets nothing.
  float GetGroundHeight() const;

  const engine::MethodTable& ExposedMethods() const override;

 private:
  GameModeManager* Manager() const override;
  glm::vec3 ExitOffset() const override;
  void ShowDriverFigure(bool shown) override;
  void ShowArrow(bool shown) override;
  void FinishGettingIn() override;
};

}  // namespace game
