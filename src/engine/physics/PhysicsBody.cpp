/*
 * Setters store the value, so getters show it at once, and queue the body; the world's next sync
 * carries it into Bullet.
 */
#include "engine/physics/PhysicsBody.h"

#include "engine/physics/BulletBridge.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

PhysicsBody::~PhysicsBody() {
  if (!physics_entry_) return;
  QueueSync();
  // Keeps the world's later unlinking from writing into this destroyed component.
  physics_entry_->component = nullptr;
}

void PhysicsBody::SetMass(float mass) {
  // Zero, negative and NaN keep the old mass; Bullet would take 0 as a static body.
  mass_ = mass > 0 ? mass : mass_;
  QueueSync();
}

void PhysicsBody::SetKinematic(bool kinematic) {
  kinematic_ = kinematic;
  QueueSync();
}

void PhysicsBody::SetConstraints(BodyConstraints constraints) {
  constraints_ = constraints;
  QueueSync();
  if (constraints_ == BodyConstraints::FreezePositionAndRotation) {
    SetVelocity(glm::vec3(0.0f));
    SetAngularVelocity(glm::vec3(0.0f));
  } else if (constraints_ == BodyConstraints::FreezeRotation) {
    SetAngularVelocity(glm::vec3(0.0f));
  }
}

void PhysicsBody::SetVelocity(const glm::vec3& velocity) {
  velocity_ = velocity;
  // One flag serves both velocities, so the sync sends the stored angular velocity along with this
  // one.
  velocity_set_ = true;
  QueueSync();
}

void PhysicsBody::SetAngularVelocity(const glm::vec3& velocity) {
  angular_velocity_ = velocity;
  velocity_set_ = true;
  QueueSync();
}

void PhysicsBody::SetLinearDrag(float drag) {
  linear_drag_ = drag;
  QueueSync();
}

void PhysicsBody::SetUsesGravity(bool uses) {
  uses_gravity_ = uses;
  QueueSync();
}

float PhysicsBody::Speed() const { return glm::length(velocity_); }

void PhysicsBody::OnAttached() {
  WatchOwner();
  Owner().GetScene().Physics().Add(*this);
}

void PhysicsBody::QueueSync() {
  // Without an entry, as before attaching, the value just waits in its member for the first sync.
  if (physics_entry_) physics_detail::QueueSync(*physics_entry_);
}

}  // namespace engine
