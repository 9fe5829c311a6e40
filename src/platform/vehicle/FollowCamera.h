#pragma once
// The vehicle package's follow camera. The car it follows is, for the whole game, the car
// being driven; getting into a car sets it and getting out leaves it as it is. Every frame
// the camera's object is placed behind and above the followed car, looking at it.

#include "engine/core/Handle.h"
#include "engine/scene/SceneBehaviour.h"
#include "platform/vehicle/VehicleController.h"

namespace platform {

class FollowCamera : public engine::SceneBehaviour {
 public:
  engine::Handle<VehicleController> followedVehicle;
  float distance = 7.0f;
  float height = 2.5f;

  void OnFrame() override;
};

}  // namespace platform
