/*
 * Handles the on-foot player's contact with a collider tagged "Water": the pause button goes, the
 * water's own sound plays, the animator is told and the manager takes over. Without a manager, the
 * sound and animation still run.
 */
#include "game/missions/PlayerDiedManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Animator.h"
#include "engine/scene/SceneObject.h"
#include "game/missions/MissionScene.h"
#include "game/modes/GMOpenWorld.h"

namespace game {

void PlayerDiedManager::OnTriggerEnter(const engine::TriggerContact& contact) {
  engine::SceneObject& water = contact.otherObject;
  if (!water.CompareTag("Water")) return;
  GMOpenWorld* manager = OpenWorld();
  engine::Button* pause = manager ? manager->pauseButton.Get() : nullptr;
  if (pause) pause->Owner().SetActive(false);
  if (auto* sound = water.GetComponent<engine::AudioSource>()) sound->Play();
  if (auto* animator = Owner().GetComponent<engine::Animator>()) animator->SetBool("isDead", true);
  if (manager) manager->PlayerWasted();
}

}  // namespace game
