#pragma once
// Getting into and out of an open-world car (scene "OpenWorld", manager GMOpenWorld), on
// each drivable car beside its VehicleController. The scene's shared enter and exit buttons
// are re-bound at run time to the car they serve: whatever offers this car to the player
// calls CarEnterFunction, and getting in ends with CarExitFunction. Getting in writes the
// car's number (the name of its child 1) to "CarSelected"; a car the player has left is
// moved to a random parking spot once the player is 20 units away from it.
//
// Choice: a child 1 whose name is not a decimal int (or does not fit one) stores nothing and
// logs a warning; the rest of getting in still runs. Fewer parking spots than drawn from:
// the car stays where it is (with a warning) and counts as parked.

#include "engine/core/CallbackList.h"
#include "engine/core/Handle.h"
#include "engine/scene/SceneObject.h"
#include "game/vehicle/CarEnterExitSequence.h"

namespace game {

class PlayerCarEnterExitHelper : public CarEnterExitSequence {
 public:
  // The parking spots drawn from: children 0 to 13.
  static constexpr int kParkingSpots = 14;
  // The player's distance from a car left behind at which the car is parked.
  static constexpr float kParkingDistance = 20.0f;

  PlayerCarEnterExitHelper() : CarEnterExitSequence(false) {}

  // Set by the scene: children 0 to 13 are the parking spots (position, rotation, scale).
  engine::Handle<engine::SceneObject> carRandomPositions;

  // The enter button re-bound to AfterEnter of this car (the scene's own listeners stay).
  void CarEnterFunction();
  // The exit button re-bound to AfterExit of this car.
  void CarExitFunction();
  // Getting in.
  void AfterEnter();
  // Getting out; also reached from the managers' CarExit.
  void AfterExit();
  void AfterExitWheelSetup();

  // The parking check while the car waits to be parked.
  void OnFrame() override;

  const engine::MethodTable& ExposedMethods() const override;

 private:
  GameModeManager* Manager() const override;
  glm::vec3 ExitOffset() const override;
  void ShowCarBody(platform::VehicleController& car, bool shown) override;
  void FinishGettingIn() override;

  // "CarSelected" := the number in the name of the car's child 1.
  void CarSelected();
  // Parks the car at a random spot once the player is far enough away.
  void OnPlayerMoreDistance();
};

}  // namespace game
