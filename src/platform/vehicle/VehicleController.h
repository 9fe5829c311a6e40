#pragma once
// The vehicle package's car controller, one on each drivable car. For now it only marks the
// object as a car that the follow camera can follow; engine start and stop, the control
// switch and the fuel values come with getting in and out of the car.

#include "engine/scene/SceneBehaviour.h"

namespace platform {

class VehicleController : public engine::SceneBehaviour {};

}  // namespace platform
