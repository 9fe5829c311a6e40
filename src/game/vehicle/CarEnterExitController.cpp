/*
 * Ties the shared enter and exit sequence to the long drive and rights an overturned car. The
 * button methods only start the base class's sequences, whose timed steps call back into the
 * overrides here for the manager, the exit position, the driver figure, the arrow and the final
 * isExit change. Flipping works apart from those sequences: it makes the body kinematic, moves and
 * levels the car, then leaves the release to a short routine.
 */
#include "game/vehicle/CarEnterExitController.h"

#include "engine/physics/Physics.h"
#include "game/modes/GMLongDrive.h"
#include "game/scene/SceneHelpers.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace game {

namespace {

constexpr float kFlipRaise = 0.5f;
constexpr double kFlipHoldSeconds = 0.25;
// Below this much horizontal length the car points straight up or down and has no heading
// of its own to keep.
constexpr float kLevelEnough = 1e-4f;

// The yaw of the car's heading in degrees: where its nose points, seen from above.
float HeadingDegrees(const engine::Transform& transform) {
  // atan2 takes x before z, so yaw 0 looks along +z: a forward of (0, 0, 1) gives 0 degrees and
  // (1, 0, 0) gives 90. Rolling the car about its nose axis does not change the result.
  const glm::vec3 forward = transform.Forward();
  if (std::hypot(forward.x, forward.z) < kLevelEnough) return transform.EulerAngles().y;
  return glm::degrees(std::atan2(forward.x, forward.z));
}

}  // namespace

void CarEnterExitController::CarEnterFunction() { AfterEnterWheelSetup(); }

void CarEnterExitController::CarExitFunction() { StartGettingOut(); }

void CarEnterExitController::AfterExitWheelSetup() { StartGettingOut(); }

void CarEnterExitController::CarEnterBtnActive() {
  if (engine::Button* button = carEnterBtn.Get()) button->Owner().SetActive(true);
}

void CarEnterExitController::CarEnterBtnDeActive() {
  if (engine::Button* button = carEnterBtn.Get()) button->Owner().SetActive(false);
}

void CarEnterExitController::FlipCarButton() {
  if (GameModeManager* manager = Manager()) manager->ShowInterstitialAd();
  engine::PhysicsBody* body = Owner().GetComponent<engine::PhysicsBody>();
  // Kinematic before the move, so that the simulation does not push the car while it is being
  // placed. A car without a body is still raised and levelled.
  if (body) body->SetKinematic(true);
  engine::Transform& transform = Owner().GetTransform();
  transform.SetPosition(transform.Position() + glm::vec3(0.0f, kFlipRaise, 0.0f));
  transform.SetEulerAngles(glm::vec3(0.0f, HeadingDegrees(transform), 0.0f));
  // With no body there is nothing to release.
  if (body) StartRoutine(EnablePhysicsAfterDelay(body), "EnablePhysicsAfterDelay");
}

// The body is held by handle and looked up again after the wait, since the car may be gone by
// then. Both velocities are zeroed once the body is dynamic, so it drops from rest.
engine::TimedRoutine CarEnterExitController::EnablePhysicsAfterDelay(engine::Handle<engine::PhysicsBody> rb) {
  co_await engine::RoutineWait::Seconds(kFlipHoldSeconds);
  engine::PhysicsBody* body = rb.Get();
  if (!body) co_return;
  body->SetKinematic(false);
  body->SetVelocity(glm::vec3(0.0f));
  body->SetAngularVelocity(glm::vec3(0.0f));
}

float CarEnterExitController::GetGroundHeight() const {
  // A result of 0 can also be real ground at height 0, so callers cannot tell it from a miss.
  const auto hit = engine::Physics::Raycast(Owner().GetTransform().Position(), glm::vec3(0.0f, -1.0f, 0.0f));
  return hit ? hit->point.y : 0.0f;
}

GameModeManager* CarEnterExitController::Manager() const { return GMLongDrive::Instance.Get(); }

glm::vec3 CarEnterExitController::ExitOffset() const { return {5.0f, 0.0f, 0.0f}; }

void CarEnterExitController::ShowDriverFigure(bool shown) { SetShown(demePlayer, shown); }

void CarEnterExitController::ShowArrow(bool shown) { SetShown(arrowIndicator, shown); }

// isExit stays true through the wait before the switch, so an entry that is stopped during that
// wait leaves the player counted as on foot.
void CarEnterExitController::FinishGettingIn() { isExit = false; }

// Chained to the sequence's own table, which keeps AfterEnterWheelSetup reachable by name beside
// the methods added here.
const engine::MethodTable& CarEnterExitController::ExposedMethods() const {
  static const engine::MethodTable table =
      engine::MethodTable(&CarEnterExitSequence::ExposedMethods())
          .Method("CarEnterFunction", &CarEnterExitController::CarEnterFunction)
          .Method("CarExitFunction", &CarEnterExitController::CarExitFunction)
          .Method("AfterExitWheelSetup", &CarEnterExitController::AfterExitWheelSetup)
          .Method("CarEnterBtnActive", &CarEnterExitController::CarEnterBtnActive)
          .Method("CarEnterBtnDeActive", &CarEnterExitController::CarEnterBtnDeActive)
          .Method("FlipCarButton", &CarEnterExitController::FlipCarButton);
  return table;
}

}  // namespace game
