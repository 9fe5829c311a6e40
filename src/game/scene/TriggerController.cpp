/*
 * Filters contacts by tag and fires the list that matches the enter, stay or exit callback. No
 * contact is counted or remembered, so each callback for a player collider fires its list anew.
 */
#include "game/scene/TriggerController.h"

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/SceneObject.h"

namespace game {

namespace {
bool IsPlayer(const engine::TriggerContact& contact) { return contact.otherObject.CompareTag("Player"); }
}  // namespace

void TriggerController::OnTriggerEnter(const engine::TriggerContact& contact) {
  if (IsPlayer(contact)) TriggerEnter.Invoke();
}

void TriggerController::OnTriggerStay(const engine::TriggerContact& contact) {
  if (IsPlayer(contact)) TriggerStay.Invoke();
}

void TriggerController::OnTriggerExit(const engine::TriggerContact& contact) {
  if (IsPlayer(contact)) TriggerExit.Invoke();
}

}  // namespace game
