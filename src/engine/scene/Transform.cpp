/*
 * Stores a pose relative to the parent and works out the world pose only when it is read. Each
 * setter changes local values and calls Moved, through which the owner marks itself and its
 * subtree stale. The world getters call Refresh if needed, which asks the parent first and so
 * climbs to the nearest ancestor that is up to date. World setters convert into the parent's space
 * and then store local values.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {
glm::vec3 Degrees(const glm::vec3& radians) { return glm::degrees(radians); }
}  // namespace

void Transform::SetLocalPosition(const glm::vec3& p) {
  local_position_ = p;
  Moved();
}

void Transform::SetLocalRotation(const glm::quat& q) {
  local_rotation_ = glm::normalize(q);
  Moved();
}

void Transform::SetLocalScale(const glm::vec3& s) {
  local_scale_ = s;
  Moved();
}

glm::vec3 Transform::LocalEulerAngles() const { return Degrees(glm::eulerAngles(local_rotation_)); }

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
  local_rotation_ = glm::quat(glm::radians(degrees));
  Moved();
}

glm::mat4 Transform::LocalMatrix() const {
  // Points are scaled, then rotated, then moved: with scale 2 and position (1,0,0), the point
  // (1,0,0) lands on (3,0,0).
  glm::mat4 m = glm::translate(glm::mat4(1.0f), local_position_);
  m *= glm::mat4_cast(local_rotation_);
  return glm::scale(m, local_scale_);
}

void Transform::Moved() { owner_.PoseChanged(); }

void Transform::Refresh() const {
  const SceneObject* parent = owner_.Parent();
  if (!parent) {
    world_matrix_ = LocalMatrix();
    world_position_ = local_position_;
    world_rotation_ = local_rotation_;
  } else {
    const Transform& up = parent->GetTransform();
    const glm::mat4 parent_world = up.WorldMatrix();
    world_matrix_ = parent_world * LocalMatrix();
    world_position_ = glm::vec3(parent_world * glm::vec4(local_position_, 1.0f));
    // Combined from the quaternions instead of being read from the matrix, where scale is mixed
    // in; normalizing stops rounding errors from building up down the tree.
    world_rotation_ = glm::normalize(up.Rotation() * local_rotation_);
  }
  stale_ = false;
}

glm::mat4 Transform::WorldMatrix() const {
  if (stale_) Refresh();
  return world_matrix_;
}

glm::vec3 Transform::Position() const {
  if (stale_) Refresh();
  return world_position_;
}

glm::quat Transform::Rotation() const {
  if (stale_) Refresh();
  return world_rotation_;
}

glm::vec3 Transform::EulerAngles() const { return Degrees(glm::eulerAngles(Rotation())); }

void Transform::SetPosition(const glm::vec3& world) {
  const SceneObject* parent = owner_.Parent();
  if (!parent) {
    SetLocalPosition(world);
    return;
  }
  // With an unrotated parent at (10,0,0) scaled by 2, world (14,0,0) becomes local (2,0,0).
  SetLocalPosition(glm::vec3(glm::inverse(parent->GetTransform().WorldMatrix()) * glm::vec4(world, 1.0f)));
}

void Transform::SetRotation(const glm::quat& world) {
  const SceneObject* parent = owner_.Parent();
  // World rotation is parent times local, so the parent's inverse goes on the left: 120 degrees
  // under a parent at 90, about the same axis, leaves 30.
  local_rotation_ =
      parent ? glm::normalize(glm::inverse(parent->GetTransform().Rotation()) * world) : glm::normalize(world);
  Moved();
}

void Transform::SetEulerAngles(const glm::vec3& world_degrees) { SetRotation(glm::quat(glm::radians(world_degrees))); }

}  // namespace engine
