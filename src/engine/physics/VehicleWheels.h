#pragma once
// Wheels under a body: a raycast vehicle. Each wheel casts a ray down from its connection
// point and holds the body up on a spring; driven wheels push with the engine force,
// steered wheels turn by the steering angle, every wheel brakes. Put it on the object of a
// PhysicsBody (the chassis); the world builds the vehicle when that body enters the world.
//
// The inputs hold until changed and act at every physics step. Wheel rays ignore trigger
// zones and the chassis itself. Axes: the object's y is up and z forward.

#include "engine/scene/Component.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

struct WheelSpec {
  glm::vec3 connection{0.0f};  // in the chassis object's axes
  float radius = 0.4f;
  bool steered = false;
  bool driven = false;
};

struct SuspensionSpec {
  float rest_length = 0.3f;
  float max_travel_cm = 50.0f;
  float stiffness = 30.0f;
  float damping_compression = 4.4f;
  float damping_relaxation = 2.3f;
  float friction_slip = 2.0f;
  float roll_influence = 0.1f;
};

class VehicleWheels : public Component {
 public:
  VehicleWheels(std::vector<WheelSpec> wheels, SuspensionSpec suspension = {})
      : wheels_(std::move(wheels)), suspension_(suspension) {}

  const std::vector<WheelSpec>& Wheels() const { return wheels_; }
  const SuspensionSpec& Suspension() const { return suspension_; }

  // Newtons on each driven wheel; negative drives backwards.
  void SetEngineForce(float newtons) { engine_force_ = newtons; }
  float EngineForce() const { return engine_force_; }
  // Newtons of braking on every wheel.
  void SetBrake(float newtons) { brake_ = newtons; }
  float Brake() const { return brake_; }
  // Radians; positive turns towards the object's +x (its right, seen from behind).
  void SetSteering(float radians) { steering_ = radians; }
  float Steering() const { return steering_; }

  // Written by the world after each frame's steps.
  int WheelsOnGround() const { return wheels_on_ground_; }
  // Speed along the chassis's forward axis, world units per second (negative backwards).
  float ForwardSpeed() const { return forward_speed_; }

 private:
  friend class PhysicsWorld;

  std::vector<WheelSpec> wheels_;
  SuspensionSpec suspension_;
  float engine_force_ = 0.0f;
  float brake_ = 0.0f;
  float steering_ = 0.0f;
  int wheels_on_ground_ = 0;
  float forward_speed_ = 0.0f;
};

}  // namespace engine
