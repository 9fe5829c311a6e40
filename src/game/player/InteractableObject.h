#pragma once
// A usable object: the action button's press runs its onInteract list (set in the scene).

#include "engine/core/EditorEvent.h"
#include "engine/scene/SceneBehaviour.h"
#include "game/player/IInteractable.h"

namespace game {

class InteractableObject : public engine::SceneBehaviour, public IInteractable {
 public:
  engine::EditorEvent<> onInteract;

  void Interact() override { onInteract.Invoke(); }

  const engine::MethodTable& ExposedMethods() const override;
};

}  // namespace game
