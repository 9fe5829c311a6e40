#pragma once
// Position, rotation and scale of a scene object, local to its parent, with world access.
// Rotations are quaternions; Euler angles are in degrees, applied in the order X, Y, Z.
//
// The world pose is cached: a write marks this transform and its subtree stale (the walk stops
// at a transform already stale, whose subtree is stale too), and a read recomputes what is
// stale, ancestors first. Components that watch their object (see Component) hear of each
// transform that goes stale, so they learn of every change of their world pose, an
// ancestor's write included, without polling.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  const glm::vec3& LocalPosition() const { return local_position_; }
  const glm::quat& LocalRotation() const { return local_rotation_; }
  const glm::vec3& LocalScale() const { return local_scale_; }
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const glm::quat& q);
  void SetLocalScale(const glm::vec3& s);

  glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  glm::mat4 LocalMatrix() const;
  glm::mat4 WorldMatrix() const;
  glm::vec3 Position() const;
  glm::quat Rotation() const;
  glm::vec3 EulerAngles() const;
  void SetPosition(const glm::vec3& world);
  void SetRotation(const glm::quat& world);
  void SetEulerAngles(const glm::vec3& world_degrees);

  glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

 private:
  friend class SceneObject;

  // The world pose changed: this transform and its subtree go stale.
  void Moved();
  void Refresh() const;

  SceneObject& owner_;
  glm::vec3 local_position_{0.0f};
  glm::quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 local_scale_{1.0f};
  // The world pose as of the last read; valid while not stale.
  mutable bool stale_ = true;
  mutable glm::mat4 world_matrix_{1.0f};
  mutable glm::vec3 world_position_{0.0f};
  mutable glm::quat world_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
