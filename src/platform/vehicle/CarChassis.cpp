/*
 * Assembles a drivable car on an existing object: collider, body and wheels, then the controller
 * that looks up the body and wheels on that same object.
 */
#include "platform/vehicle/CarChassis.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/VehicleWheels.h"

namespace platform {

VehicleController& AddCarChassis(engine::SceneObject& car) {
  // The box spans 0.4 to 1.4 in y: centre 0.9, half height 0.5.
  car.AddComponent<engine::BoxCollider>(glm::vec3(1.8f, 1.0f, 4.0f)).SetCenter(glm::vec3(0.0f, 0.9f, 0.0f));
  car.AddComponent<engine::PhysicsBody>(1200.0f).SetLinearDrag(0.05f);
  std::vector<engine::WheelSpec> wheels;
  for (float z : {1.4f, -1.4f}) {
    for (float x : {-0.85f, 0.85f}) {
      const bool front = z > 0;
      wheels.push_back({.connection = glm::vec3(x, 0.5f, z), .radius = 0.4f, .steered = front, .driven = !front});
    }
  }
  car.AddComponent<engine::VehicleWheels>(std::move(wheels));
  return car.AddComponent<VehicleController>();
}

}  // namespace platform
