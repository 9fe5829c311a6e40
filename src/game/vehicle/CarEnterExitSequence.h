#pragma once
// Getting into a car and out of it again, as both game modes do it: the two timed sequences
// that hand the on-foot player over to a car (an immediate step, then the switch 0.2 s
// later) and back (three steps, 0.5 s and 1 s apart). They swap the cameras and the HUD
// canvases, hide and freeze the player's body and carry it inside the car, enable the car's
// controller and run or stop its engine, switch the car's minimap marker and the minimap
// image, play or stop the car radio and swap the enter and exit buttons.
//
// The car is the followedVehicle of the FollowCamera on the manager's vehicleCamera; getting
// in sets it to the controller on this object, getting out leaves it as it is. The long
// drive (CarEnterExitController) and the open world (PlayerCarEnterExitHelper) fill in the
// few points where they differ, one hook per difference.
//
// Choice: a sequence that is still pending when the player goes the other way is ended
// first, in every car of the scene. Without that, an exit's last steps could run after a
// quick re-entry (the on-foot canvas takes input again 0.5 s into an exit, the exit button
// stays shown for 1.5 s) and leave the player sitting in a car with its controller disabled
// and no exit button; and an entry's switch could run after an exit tapped within its
// 0.2 s and put the player back in. An exit that is ended this way releases the car it was
// leaving at once (no constraints, and its controller disabled unless it is the car being
// entered), so no car stays frozen.

#include "engine/core/Handle.h"
#include "engine/routine/TimedRoutine.h"
#include "engine/scene/SceneBehaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Widgets.h"
#include "platform/vehicle/VehicleController.h"

#include <glm/glm.hpp>

namespace game {

class GameModeManager;

class CarEnterExitSequence : public engine::SceneBehaviour {
 public:
  // Set by the scene.
  engine::Handle<engine::SceneObject> vehicle;  // the player's parent while driving
  engine::Handle<engine::SceneObject> player;   // the on-foot character's object
  // Copied from the manager before the first frame.
  engine::Handle<engine::Button> carEnterBtn;
  engine::Handle<engine::Button> carExitBtn;
  // The car's object, recorded when the player gets out.
  engine::Handle<engine::SceneObject> playerPos;
  // Set true by getting-out step 1; each mode says when it is false and what it means.
  bool isExit;

  // Copies the enter and exit buttons from the scene's manager.
  void Start() override;

  // Getting in: the interstitial and the in-car HUD at once, DelayAfterEnter for the rest.
  void AfterEnterWheelSetup();
  // 0.2 s, then the cameras, the body, the controls, the radio and the buttons switch over.
  engine::TimedRoutine DelayAfterEnter();
  // Getting out: step 1 at once, step 2 0.5 s later, step 3 1 s after that.
  engine::TimedRoutine DelayAfterExit();

  const engine::MethodTable& ExposedMethods() const override;

 protected:
  explicit CarEnterExitSequence(bool exit_at_creation) : isExit(exit_at_creation) {}

  // Starts the getting-out routine, ending a pending entry first.
  void StartGettingOut();
  // The followedVehicle of the manager's vehicle camera; nullptr when there is none.
  platform::VehicleController* Car() const;

  // Where the two modes differ.
  // The scene's manager, or nullptr.
  virtual GameModeManager* Manager() const = 0;
  // Where the player stands after getting out, from the car's origin in world axes.
  virtual glm::vec3 ExitOffset() const = 0;
  // The driver figure: shown first in the getting-in step, hidden in getting-out step 1.
  virtual void ShowDriverFigure(bool /*shown*/) {}
  // The arrow indicator: shown after the car's marker is switched off; hidden in step 1.
  virtual void ShowArrow(bool /*shown*/) {}
  // The car's body model: hidden after the minimap image; shown in step 1 after the arrow.
  virtual void ShowCarBody(platform::VehicleController& /*car*/, bool /*shown*/) {}
  // The last of the getting-in step, which sets isExit to false.
  virtual void FinishGettingIn() = 0;

 private:
  // Ends the pending getting-out of this behaviour, releasing the car it was leaving.
  void EndPendingExit(const platform::VehicleController* entering);
  void EndPendingEntry();

  // The car a pending exit is leaving, and whether its step 2 has frozen it.
  engine::Handle<platform::VehicleController> leaving_car_;
  bool leaving_car_frozen_ = false;
  unsigned exit_serial_ = 0;  // the latest exit owns the two above
};

}  // namespace game
