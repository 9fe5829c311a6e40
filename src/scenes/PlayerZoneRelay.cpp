/*
 * Turns trigger contacts into the PlayerEntered and PlayerLeft events by checking the tag of the
 * other object in the contact.
 */
#include "scenes/PlayerZoneRelay.h"

#include "engine/scene/SceneObject.h"

namespace scenes {

void PlayerZoneRelay::OnTriggerEnter(const engine::TriggerContact& contact) {
  if (contact.otherObject.CompareTag("Player")) PlayerEntered.Invoke();
}

void PlayerZoneRelay::OnTriggerExit(const engine::TriggerContact& contact) {
  if (contact.otherObject.CompareTag("Player")) PlayerLeft.Invoke();
}

}  // namespace scenes
