#pragma once
// On the character (beside its animator): every frame a ray from the main camera through
// the centre of the screen, pickupRange long against pickupLayer, looks for a
// SimplePickupItem on the collider's own object. "Pick" and "Drop" items show the pickup
// button; a "Car" item shows the long-drive car's enter button (and hides the pickup
// button, so that a click can never pick up a car); anything else hides both buttons.
//
// A click (the pickup button) runs the item's OnPickup and flips the weight of the
// animator's carrying layer (6): 1 on the first click of the scene, 0 on the second, and so
// on, whatever the item. Without a live, shown camera no ray is cast and nothing is offered.

#include "engine/core/Handle.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneBehaviour.h"
#include "engine/scene/SceneObject.h"
#include "game/player/SimplePickupItem.h"

#include <glm/glm.hpp>

namespace game {

class SimplePickupController : public engine::SceneBehaviour {
 public:
  static constexpr int kCarryLayer = 6;

  float pickupRange = 3.0f;
  engine::LayerFilter pickupLayer = engine::LayerFilter::FromMask(1);
  engine::Handle<engine::SceneObject> pickupButton;
  engine::Handle<engine::SceneObject> carEnterButton;
  bool isItemPicked = true;
  bool isItemDroped = false;

  void Start() override;
  void OnFrame() override;

  // The pickup button's click list.
  void OnPickupButtonClick();

  // The pixel the ray goes through: the screen's centre in whole pixels (an odd size drops
  // its half pixel).
  static glm::ivec2 ScreenCentre();

  SimplePickupItem* CurrentItem() const { return currentItem.Get(); }

  const engine::MethodTable& ExposedMethods() const override;

 private:
  void CheckForPickup();
  void ClearOffer();

  engine::Handle<engine::Camera> playerCamera;
  engine::Handle<SimplePickupItem> currentItem;
};

}  // namespace game
