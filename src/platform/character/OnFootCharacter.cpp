/*
 * At each physics step, turns the two axis values into a horizontal velocity and a heading, or
 * stops the body when the input is close to zero.
 */
#include "platform/character/OnFootCharacter.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/SceneObject.h"
#include "platform/input/InputAxisRegistry.h"

#include <glm/gtc/quaternion.hpp>

namespace platform {

namespace {
constexpr float kDeadZone = 1e-3f;
}

void OnFootCharacter::OnFixedStep() {
  engine::PhysicsBody* body = Owner().GetComponent<engine::PhysicsBody>();
  const engine::CapsuleCollider* capsule = Owner().GetComponent<engine::CapsuleCollider>();
  // Cleared first, so that each early return leaves Walking() false.
  walking_ = false;
  if (!body || body->IsKinematic() || !capsule || !capsule->Enabled()) return;
  glm::vec2 input(InputAxisRegistry::Value(horizontalAxis), InputAxisRegistry::Value(verticalAxis));
  const float length = glm::length(input);
  // A full diagonal (1, 1) has length 1.41 and becomes (0.71, 0.71), no faster than straight
  // ahead; half stick stays at half speed.
  if (length > 1.0f) input /= length;
  const glm::vec3 velocity = body->Velocity();
  if (length < kDeadZone) {
    // Stop at once when the stick is let go; a body at rest is left to sleep.
    if (velocity.x != 0.0f || velocity.z != 0.0f) body->SetVelocity(glm::vec3(0.0f, velocity.y, 0.0f));
    return;
  }
  walking_ = true;
  const glm::vec3 direction(input.x, 0.0f, input.y);
  body->SetVelocity(glm::vec3(direction.x * walkSpeed, velocity.y, direction.z * walkSpeed));
  // The input is at least kDeadZone long here, so normalize does not divide by zero.
  Owner().GetTransform().SetRotation(glm::quatLookAtLH(glm::normalize(direction), glm::vec3(0, 1, 0)));
}

}  // namespace platform
