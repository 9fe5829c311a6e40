/*
 * Moves a car to a given pose and clears the linear and angular velocity of its body, if it has
 * one.
 */
#include "game/vehicle/CarPlacement.h"

#include "engine/physics/PhysicsBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace game {

void PlaceCarAtRest(engine::SceneObject& car, const engine::Transform& pose) {
  engine::Transform& transform = car.GetTransform();
  transform.SetPosition(pose.Position());
  transform.SetRotation(pose.Rotation());
  // The local scale is copied, so sizes match only under equally scaled parents.
  transform.SetLocalScale(pose.LocalScale());
  if (auto* body = car.GetComponent<engine::PhysicsBody>()) {
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
  }
}

}  // namespace game
