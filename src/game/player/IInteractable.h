#pragma once
// Something the on-foot player can use through the action button (PlayerInteractionRaycast
// finds it on the object its ray meets). Implemented by behaviours.

namespace game {

class IInteractable {
 public:
  virtual void Interact() = 0;

 protected:
  ~IInteractable() = default;
};

}  // namespace game
