/*
 * Places its object each frame at a fixed distance and height behind the followed car, ignoring
 * the car's pitch, and does nothing without a car.
 */
#include "platform/vehicle/FollowCamera.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

#include <glm/gtc/quaternion.hpp>

namespace platform {

void FollowCamera::OnFrame() {
  const VehicleController* car = followedVehicle.Get();
  if (!car) return;
  const engine::Transform& target = car->Owner().GetTransform();
  glm::vec3 back = -target.Forward();
  back.y = 0.0f;
  // A car pointing straight up or down leaves no horizontal direction, and normalizing a zero
  // vector would give NaN, so -z stands in.
  back = glm::length(back) > 1e-4f ? glm::normalize(back) : glm::vec3(0, 0, -1);
  engine::Transform& self = Owner().GetTransform();
  self.SetPosition(target.Position() + back * distance + glm::vec3(0, height, 0));
  if (engine::Camera* camera = Owner().GetComponent<engine::Camera>()) {
    camera->LookAt(target.Position());
  } else {
    self.SetRotation(glm::quatLookAtLH(-back, glm::vec3(0, 1, 0)));
  }
}

}  // namespace platform
