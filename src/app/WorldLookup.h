#pragma once
// Lookups the player's world commands share: the first component of a type wherever it is,
// and the car being driven.

#include "app/Player.h"
#include "engine/scene/SceneObject.h"

namespace platform {
class VehicleController;
}

namespace app {

// The first component of the type in the active scene, shown or hidden, else among the
// persistent objects.
template <typename T>
T* FindAnywhere(Player& player) {
  T* found = nullptr;
  auto look = [&](engine::SceneObject& o) {
    if (!found) found = o.GetComponent<T>();
  };
  if (engine::Scene* scene = player.Engine().ActiveScene()) scene->ForEachObject(look);
  if (!found) player.Engine().PersistentScene().ForEachObject(look);
  return found;
}

// The followed car of the scene's follow camera; a script error when no car is followed.
platform::VehicleController& FollowedCar(Player& player);

}  // namespace app
