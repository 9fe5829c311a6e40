/*
 * Casts a ray each frame, compares the behaviour it finds with the one held, and rewires the
 * action button only when they differ. Every setup begins with a clear, so repeated setups do not
 * pile up listeners. The click listener keeps its own copy of the handle and looks the target up
 * again at the press.
 */
#include "game/player/PlayerInteractionRaycast.h"

#include "engine/physics/Physics.h"

namespace game {

namespace {

// The first behaviour of the object that is an IInteractable.
engine::SceneBehaviour* InteractableOn(const engine::SceneObject& object) {
  for (const auto& component : object.Components()) {
    auto* behaviour = dynamic_cast<engine::SceneBehaviour*>(component.get());
    // IInteractable is no base of SceneBehaviour, so only a run-time cast can tell whether this
    // behaviour implements it.
    if (behaviour && behaviour->IsLive() && dynamic_cast<IInteractable*>(behaviour)) return behaviour;
  }
  return nullptr;
}

IInteractable* AsInteractable(engine::SceneBehaviour* behaviour) {
  return behaviour ? dynamic_cast<IInteractable*>(behaviour) : nullptr;
}

}  // namespace

IInteractable* PlayerInteractionRaycast::CurrentInteractable() const { return AsInteractable(currentInteractable.Get()); }

void PlayerInteractionRaycast::OnFrame() {
  const engine::Transform& self = Owner().GetTransform();
  const auto hit = engine::Physics::Raycast(self.Position(), self.Forward(), interactionDistance, interactionLayer);
  engine::SceneBehaviour* found = hit && hit->object ? InteractableOn(*hit->object) : nullptr;
  if (found) {
    if (found != currentInteractable.Get()) SetupInteraction(*found);
  } else if (hasInteractable_) {
    ClearInteraction();
  }
}

void PlayerInteractionRaycast::SetupInteraction(engine::SceneBehaviour& interactable) {
  // Must come first: it removes the old target's listener, and run later it would reset the handle
  // and flag set below.
  ClearInteraction();
  currentInteractable = interactable;
  hasInteractable_ = true;
  engine::Button* button = actionButton.Get();
  // The target is already recorded here, so without a button CurrentInteractable still answers and
  // the next frame does not set up again.
  if (!button) return;
  // The last entry decides; an entry the scene left unset counts as nothing held.
  bool shown = false;
  for (const auto& entry : HoldableObject) {
    const engine::SceneObject* object = entry.Get();
    // Each pass overwrites the last: active then inactive ends as true, inactive then active as
    // false.
    shown = !(object && object->ActiveSelf());
  }
  button->Owner().SetActive(shown);
  if (!shown) return;
  // One listener, however many entries are inactive: a press uses the object once.
  button->OnClick.AddListener([target = currentInteractable] {
    if (IInteractable* interactable = AsInteractable(target.Get())) interactable->Interact();
  });
}

void PlayerInteractionRaycast::ClearInteraction() {
  if (engine::Button* button = actionButton.Get()) {
    button->OnClick.RemoveAllListeners();
    button->Owner().SetActive(false);
  }
  currentInteractable.Reset();
  hasInteractable_ = false;
}

}  // namespace game
