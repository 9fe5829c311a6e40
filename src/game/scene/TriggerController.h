#pragma once
// Relays the trigger-zone contacts of the on-foot player (a collider whose object is tagged
// "Player") to three lists; every other collider, a car too, is ignored.

#include "engine/core/EditorEvent.h"
#include "engine/scene/SceneBehaviour.h"

namespace game {

class TriggerController : public engine::SceneBehaviour {
 public:
  // Set by the scene.
  engine::EditorEvent<> TriggerEnter;
  engine::EditorEvent<> TriggerStay;  // again on every physics step while the player is inside
  engine::EditorEvent<> TriggerExit;

  void OnTriggerEnter(const engine::TriggerContact& contact) override;
  void OnTriggerStay(const engine::TriggerContact& contact) override;
  void OnTriggerExit(const engine::TriggerContact& contact) override;
};

}  // namespace game
