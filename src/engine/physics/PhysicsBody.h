#pragma once
// A body: makes its object move under gravity, contacts and velocity. Its shape is the
// non-trigger colliders on its own object; a body with none of them enabled, or on an inactive
// object, stays out of the world until that changes: it neither moves nor meets anything, and
// it comes back at rest where it was left.
//
// Kinematic bodies are moved by scene code only: they follow their object's transform
// (also as a child of a moving object) and push dynamic bodies aside; they still meet
// trigger zones. Switching kinematic on or off takes effect at the next step and keeps the
// object where it is. Constraints freeze rotation, or position and rotation (a frozen body
// stands still and drops its velocities).
//
// Velocities are world units (and radians) per second. Values set here reach the world at
// the next step; the world writes the body's state back after each frame's steps.

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace engine {

namespace physics_detail {
struct BodyEntry;
}

class PhysicsBody : public Component {
 public:
  explicit PhysicsBody(float mass = 1.0f) : mass_(mass > 0 ? mass : 1.0f) {}
  ~PhysicsBody() override;

  float Mass() const { return mass_; }
  void SetMass(float mass);

  bool IsKinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic);

  BodyConstraints Constraints() const { return constraints_; }
  void SetConstraints(BodyConstraints constraints);

  const glm::vec3& Velocity() const { return velocity_; }
  void SetVelocity(const glm::vec3& velocity);
  const glm::vec3& AngularVelocity() const { return angular_velocity_; }
  void SetAngularVelocity(const glm::vec3& velocity);
  float Speed() const;

  // Fraction of the speed lost per second to the air (0: none).
  float LinearDrag() const { return linear_drag_; }
  void SetLinearDrag(float drag);
  bool UsesGravity() const { return uses_gravity_; }
  void SetUsesGravity(bool uses);

  // Whether the body is in its world now (it has an enabled collider and an active object).
  bool InWorld() const { return in_world_; }
  // Whether the body sleeps (at rest, not simulated until something touches or moves it).
  bool Sleeping() const { return sleeping_; }

 protected:
  void OnAttached() override;
  void OnOwnerChanged(OwnerChange) override { QueueSync(); }
  void OnTornDown() override { QueueSync(); }

 private:
  friend class PhysicsWorld;

  // Tells the world that this body has something new for its next sync.
  void QueueSync();

  // The world's entry for this body, while both live (each side cuts the link as it goes).
  physics_detail::BodyEntry* physics_entry_ = nullptr;

  float mass_;
  bool kinematic_ = false;
  BodyConstraints constraints_ = BodyConstraints::None;
  glm::vec3 velocity_{0.0f};
  glm::vec3 angular_velocity_{0.0f};
  float linear_drag_ = 0.0f;
  bool uses_gravity_ = true;
  // Set by scene code, taken by the world at the next step.
  bool velocity_set_ = false;
  bool in_world_ = false;
  bool sleeping_ = false;
};

}  // namespace engine
