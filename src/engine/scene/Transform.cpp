#include "engine/scene/Transform.h"

#include "engine/scene/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {
glm::vec3 Degrees(const glm::vec3& radians) { return glm::degrees(radians); }
}  // namespace

glm::vec3 Transform::LocalEulerAngles() const { return Degrees(glm::eulerAngles(local_rotation_)); }

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { local_rotation_ = glm::quat(glm::radians(degrees)); }

glm::mat4 Transform::LocalMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), local_position_);
  m *= glm::mat4_cast(local_rotation_);
  return glm::scale(m, local_scale_);
}

glm::mat4 Transform::WorldMatrix() const {
  const SceneObject* parent = owner_.Parent();
  return parent ? parent->GetTransform().WorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::vec3 Transform::Position() const {
  const SceneObject* parent = owner_.Parent();
  if (!parent) return local_position_;
  return glm::vec3(parent->GetTransform().WorldMatrix() * glm::vec4(local_position_, 1.0f));
}

glm::quat Transform::Rotation() const {
  const SceneObject* parent = owner_.Parent();
  return parent ? glm::normalize(parent->GetTransform().Rotation() * local_rotation_) : local_rotation_;
}

glm::vec3 Transform::EulerAngles() const { return Degrees(glm::eulerAngles(Rotation())); }

void Transform::SetPosition(const glm::vec3& world) {
  const SceneObject* parent = owner_.Parent();
  if (!parent) {
    local_position_ = world;
    return;
  }
  local_position_ = glm::vec3(glm::inverse(parent->GetTransform().WorldMatrix()) * glm::vec4(world, 1.0f));
}

void Transform::SetRotation(const glm::quat& world) {
  const SceneObject* parent = owner_.Parent();
  local_rotation_ =
      parent ? glm::normalize(glm::inverse(parent->GetTransform().Rotation()) * world) : glm::normalize(world);
}

void Transform::SetEulerAngles(const glm::vec3& world_degrees) { SetRotation(glm::quat(glm::radians(world_degrees))); }

}  // namespace engine
