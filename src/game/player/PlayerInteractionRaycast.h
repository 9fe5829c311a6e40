#pragma once
// Looks straight ahead from its object (a ray along its forward axis, interactionDistance
// long, against interactionLayer) for an object carrying an IInteractable, and wires the
// action button to it. The button state is rebuilt only when the ray meets a different
// interactable or none: while HoldableObject's last entry is inactive (something the player
// could hold is not held) the button shows; an active last entry, or no entries, hides it.
//
// The interactable is held by handle: once destroyed it is never called, and the button is
// cleared at the next frame.

#include "engine/core/Handle.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/SceneBehaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Widgets.h"
#include "game/player/IInteractable.h"

#include <vector>

namespace game {

class PlayerInteractionRaycast : public engine::SceneBehaviour {
 public:
  float interactionDistance = 3.0f;
  engine::LayerFilter interactionLayer = engine::LayerFilter::Nothing();
  engine::Handle<engine::Button> actionButton;
  std::vector<engine::Handle<engine::SceneObject>> HoldableObject;

  void OnFrame() override;

  // The interactable the action button acts on, or nullptr.
  IInteractable* CurrentInteractable() const;

 private:
  void SetupInteraction(engine::SceneBehaviour& interactable);
  void ClearInteraction();

  engine::Handle<engine::SceneBehaviour> currentInteractable;
  bool hasInteractable_ = false;  // set until cleared, so a destroyed one is cleared too
};

}  // namespace game
