#pragma once
// Scene wiring for a zone that offers something to the on-foot player: the player's collider
// (tag "Player") entering or leaving the zone fires the scene's lists; other colliders are
// ignored. The scenes use it around each car to offer getting in.

#include "engine/core/EditorEvent.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/SceneBehaviour.h"

namespace scenes {

class PlayerZoneRelay : public engine::SceneBehaviour {
 public:
  engine::EditorEvent<> PlayerEntered;
  engine::EditorEvent<> PlayerLeft;

  void OnTriggerEnter(const engine::TriggerContact& contact) override;
  void OnTriggerExit(const engine::TriggerContact& contact) override;
};

}  // namespace scenes
