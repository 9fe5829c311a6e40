#pragma once
// What the mission behaviours share: the car being driven (the followed car of the
// open-world manager's vehicle camera), reaching objects by child index with a warning when
// the scene lacks them, and stopping a car where it stands.

#include "engine/core/Handle.h"
#include "engine/scene/SceneObject.h"
#include "game/scene/SceneHelpers.h"
#include "platform/vehicle/VehicleController.h"

#include <string_view>

namespace game {

class GMOpenWorld;

// The open-world manager while its scene is loaded, else nullptr.
GMOpenWorld* OpenWorld();

// The car being driven, or nullptr: none followed yet, or no open-world manager.
platform::VehicleController* DrivenCar();

// Child `index` of `parent`; nullptr, with a warning naming `what` ("a level's cut-scene")
// and the index, when the scene has no parent or no such child (an index from saved data
// or from the scene that does not fit it).
engine::SceneObject* IndexedChild(const engine::Handle<engine::SceneObject>& parent, int index, std::string_view what);

// The car's body frozen in position and rotation, its engine switched off.
void FreezeAndStopEngine(platform::VehicleController* car);

}  // namespace game
