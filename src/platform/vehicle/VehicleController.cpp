/*
 * Turns driver inputs and car state into engine force, brake and steering on the wheels. The
 * setters store a value, clamped where it has a range, and then call Apply, which recomputes all
 * three wheel commands from the stored fields. Inputs are therefore kept while the car cannot
 * drive and take effect again once its state allows it.
 */
#include "platform/vehicle/VehicleController.h"

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/VehicleWheels.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace platform {

namespace {
// What slows a car that nobody drives: rolling resistance, as a light brake on each wheel.
constexpr float kRollingBrake = 150.0f;
}  // namespace

void VehicleController::Start() {
  if (engineRunningAtStart) StartEngine();
}

void VehicleController::SetThrottle(float throttle) {
  throttle_ = std::clamp(throttle, -1.0f, 1.0f);
  const bool can_start = IsActiveAndEnabled() && can_control_ && !killed_ && !(uses_fuel_ && fuel_ <= 0.0f);
  // Tests the clamped level, not a change in it, so each non-zero call can start a stopped engine.
  // Apply never starts one itself.
  if (throttle_ != 0.0f && !engine_running_ && can_start) engine_running_ = true;
  Apply();
}

void VehicleController::SetBrake(float brake) {
  brake_ = std::clamp(brake, 0.0f, 1.0f);
  Apply();
}

void VehicleController::SetSteering(float steering) {
  steering_ = std::clamp(steering, -1.0f, 1.0f);
  Apply();
}

void VehicleController::ReleaseInputs() {
  throttle_ = brake_ = steering_ = 0.0f;
  Apply();
}

void VehicleController::StartEngine() { SetEngineRunning(true); }
void VehicleController::StopEngine() { SetEngineRunning(false); }

void VehicleController::SetEngineRunning(bool running) {
  engine_running_ = running && !killed_;
  Apply();
}

void VehicleController::KillEngine() {
  killed_ = true;
  SetEngineRunning(false);
}

void VehicleController::Repair() {
  killed_ = false;
  Apply();
}

void VehicleController::SetCanControl(bool can_control) {
  can_control_ = can_control;
  Apply();
}

void VehicleController::SetUseFuel(bool uses) {
  uses_fuel_ = uses;
  Apply();
}

void VehicleController::SetFuelCapacity(float litres) {
  fuel_capacity_ = std::max(0.0f, litres);
  // Shrinking the tank drops the excess: 62 in a tank cut to 40 leaves 40, and enlarging it again
  // adds nothing.
  fuel_ = std::min(fuel_, fuel_capacity_);
  Apply();
}

void VehicleController::SetFuel(float litres) {
  fuel_ = std::clamp(litres, 0.0f, fuel_capacity_);
  Apply();
}

bool VehicleController::Drives() const {
  return IsActiveAndEnabled() && engine_running_ && can_control_ && !(uses_fuel_ && fuel_ <= 0.0f);
}

engine::PhysicsBody* VehicleController::Body() const { return Owner().GetComponent<engine::PhysicsBody>(); }

float VehicleController::Speed() const {
  const engine::PhysicsBody* body = Body();
  return body ? body->Speed() : 0.0f;
}

void VehicleController::Apply() {
  if (!IsLive()) return;
  engine::VehicleWheels* wheels = Owner().GetComponent<engine::VehicleWheels>();
  if (!wheels) return;
  const bool driver = IsActiveAndEnabled() && can_control_;
  const float force = Drives() ? throttle_ * maxEngineForce : 0.0f;
  const float brake = driver ? brake_ * maxBrakeForce : 0.0f;
  wheels->SetEngineForce(force);
  // Without engine force the brake is at least 150: a released pedal gives 150, half pedal gives
  // 0.5 * 3000 = 1500. While the engine pushes, the pedal's own value goes through, so rolling
  // resistance does not work against the throttle.
  wheels->SetBrake(force == 0.0f && brake < kRollingBrake ? kRollingBrake : brake);
  wheels->SetSteering(driver ? glm::radians(steering_ * maxSteerDegrees) : 0.0f);
}

}  // namespace platform
