#pragma once
// The vehicle package's standard car, as a scene lays one out: on the car's object a box
// collider (the body, 1.8 x 1.0 x 4.0, above the wheels), a PhysicsBody of 1200 kg, four
// wheels (front steered, rear driven) and the VehicleController. The object's origin is the
// centre of mass, low between the axles; it rests about 0.1 above the ground. Its children
// are the scene's to add.

#include "engine/scene/SceneObject.h"
#include "platform/vehicle/VehicleController.h"

namespace platform {

VehicleController& AddCarChassis(engine::SceneObject& car);

}  // namespace platform
