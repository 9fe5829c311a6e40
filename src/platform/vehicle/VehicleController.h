#pragma once
// The vehicle package's car controller, one on each drivable car, over the engine's raycast
// vehicle. Its object carries the chassis: a PhysicsBody, a collider and VehicleWheels.
//
// The car drives (its engine pushes) only while the controller is enabled on an active
// object, the engine runs, the control switch is on, and, with fuel use on, the tank is not
// empty. Otherwise the throttle does nothing and the car rolls to a stop; steering and the
// brake need the control switch only. Inputs hold until changed and act at every physics
// step, so a drive is the same at any frame rate.
//
// A driver starts the engine with the pedal: pressing the throttle (a SetThrottle other than
// 0) while the controller is enabled on an active object, the control switch is on and the
// engine is off starts the engine, unless it is wrecked (KillEngine) or the tank is empty
// with fuel use on. So a car whose control comes back after it was stopped (a refilled
// tank) drives on at the next press. Only the press starts it: stopping the engine while
// the pedal is held leaves it off.
//
// Engine operations:
//   StartEngine / StopEngine    engine start and engine off (the "set-engine" switch); the
//                               engine-running flag is the same state (SetEngineRunning)
//   KillEngine                  a wrecked engine: off, and it will not start until Repair
//   Repair                      the car made whole again (a killed engine may start)
// The fuel values are the package's own: it does not burn fuel itself; whoever models the
// fuel writes the level, and an empty tank (with fuel use on) keeps the engine from pushing.

#include "engine/scene/SceneBehaviour.h"

namespace engine {
class PhysicsBody;
class VehicleWheels;
}  // namespace engine

namespace platform {

class VehicleController : public engine::SceneBehaviour {
 public:
  // Scene settings.
  float maxEngineForce = 2400.0f;  // newtons on each driven wheel at full throttle
  float maxBrakeForce = 3000.0f;   // newtons of braking on each wheel at full brake
  float maxSteerDegrees = 30.0f;
  bool engineRunningAtStart = false;

  void Start() override;
  void OnEnabled() override { Apply(); }
  void OnDisabled() override { Apply(); }

  // Driver inputs: throttle -1 (full reverse) to 1, brake 0 to 1, steering -1 (left) to 1.
  void SetThrottle(float throttle);
  void SetBrake(float brake);
  void SetSteering(float steering);
  float Throttle() const { return throttle_; }
  float BrakeInput() const { return brake_; }
  float Steering() const { return steering_; }
  // Throttle, brake and steering back to 0.
  void ReleaseInputs();

  void StartEngine();
  void StopEngine();
  void KillEngine();
  void Repair();
  bool EngineRunning() const { return engine_running_; }
  void SetEngineRunning(bool running);
  bool Killed() const { return killed_; }

  // The control switch: off, the driver's inputs do nothing.
  bool CanControl() const { return can_control_; }
  void SetCanControl(bool can_control);

  bool UsesFuel() const { return uses_fuel_; }
  void SetUseFuel(bool uses);
  float FuelCapacity() const { return fuel_capacity_; }
  void SetFuelCapacity(float litres);
  float Fuel() const { return fuel_; }
  void SetFuel(float litres);

  // Whether the engine pushes now (see the header comment).
  bool Drives() const;
  // World units per second, from the car's body (0 without one).
  float Speed() const;
  engine::PhysicsBody* Body() const;

 private:
  // Hands the inputs, as the car's state allows them, to the wheels.
  void Apply();

  float throttle_ = 0.0f;
  float brake_ = 0.0f;
  float steering_ = 0.0f;
  bool engine_running_ = false;
  bool killed_ = false;
  bool can_control_ = true;
  bool uses_fuel_ = false;
  float fuel_capacity_ = 62.0f;
  float fuel_ = 62.0f;
};

}  // namespace platform
