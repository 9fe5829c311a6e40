#pragma once
// Position, rotation and scale of a scene object, local to its parent, with world access.
// Rotations are quaternions; Euler angles are in degrees, applied in the order X, Y, Z.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}

  const glm::vec3& LocalPosition() const { return local_position_; }
  const glm::quat& LocalRotation() const { return local_rotation_; }
  const glm::vec3& LocalScale() const { return local_scale_; }
  void SetLocalPosition(const glm::vec3& p) { local_position_ = p; }
  void SetLocalRotation(const glm::quat& q) { local_rotation_ = glm::normalize(q); }
  void SetLocalScale(const glm::vec3& s) { local_scale_ = s; }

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
  SceneObject& owner_;
  glm::vec3 local_position_{0.0f};
  glm::quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 local_scale_{1.0f};
};

}  // namespace engine
