#include "engine/physics/PhysicsBody.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void PhysicsBody::SetConstraints(BodyConstraints constraints) {
  constraints_ = constraints;
  if (constraints_ == BodyConstraints::FreezePositionAndRotation) {
    SetVelocity(glm::vec3(0.0f));
    SetAngularVelocity(glm::vec3(0.0f));
  } else if (constraints_ == BodyConstraints::FreezeRotation) {
    SetAngularVelocity(glm::vec3(0.0f));
  }
}

void PhysicsBody::SetVelocity(const glm::vec3& velocity) {
  velocity_ = velocity;
  velocity_set_ = true;
}

void PhysicsBody::SetAngularVelocity(const glm::vec3& velocity) {
  angular_velocity_ = velocity;
  velocity_set_ = true;
}

float PhysicsBody::Speed() const { return glm::length(velocity_); }

void PhysicsBody::OnAttached() { Owner().GetScene().Physics().Add(*this); }

}  // namespace engine
