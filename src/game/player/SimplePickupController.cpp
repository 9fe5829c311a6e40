/*
 * Offers what the ray through the screen's centre meets and carries out the pickup click. Each
 * frame CheckForPickup either records an item in currentItem and sets the buttons, or withdraws
 * the offer; a click then acts on the item last recorded. Picked and dropped form one toggle kept
 * here, not on the item.
 */
#include "game/player/SimplePickupController.h"

#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "engine/scene/FindInScene.h"
#include "game/scene/SceneHelpers.h"
#include "game/vehicle/CarEnterExitController.h"

namespace game {

void SimplePickupController::Start() {
  playerCamera = engine::Camera::Main();
  SetShown(pickupButton, false);
  SetShown(carEnterButton, false);
}

void SimplePickupController::OnFrame() { CheckForPickup(); }

void SimplePickupController::CheckForPickup() {
  const engine::Camera* camera = playerCamera.Get();
  if (!camera || !camera->Enabled() || !camera->Owner().ActiveInHierarchy()) {
    ClearOffer();
    return;
  }
  const glm::ivec2 centre = ScreenCentre();
  const engine::Ray ray = camera->ScreenPointToRay(static_cast<float>(centre.x), static_cast<float>(centre.y));
  const auto hit = engine::Physics::Raycast(ray.origin, ray.direction, pickupRange, pickupLayer);
  SimplePickupItem* item = hit && hit->object ? hit->object->GetComponent<SimplePickupItem>() : nullptr;
  if (item && (item->Owner().CompareTag("Pick") || item->Owner().CompareTag("Drop"))) {
    currentItem = item;
    SetShown(pickupButton, true);
  } else if (item && item->Owner().CompareTag("Car")) {
    currentItem = item;
    SetShown(pickupButton, false);
    // The first controller found in the scene is told; it is not looked up from the object the ray
    // hit.
    if (auto* car = engine::FindInScene::First<CarEnterExitController>()) car->CarEnterBtnActive();
  } else {
    ClearOffer();
  }
}

glm::ivec2 SimplePickupController::ScreenCentre() {
  // Integer division: a height of 1081 gives 540.
  return {engine::Screen::Width() / 2, engine::Screen::Height() / 2};
}

void SimplePickupController::ClearOffer() {
  SetShown(pickupButton, false);
  SetShown(carEnterButton, false);
  currentItem.Reset();
}

void SimplePickupController::OnPickupButtonClick() {
  SimplePickupItem* item = currentItem.Get();
  // The item may have been destroyed, or the offer withdrawn, since the button was shown.
  if (!item) return;
  item->PickupItem();
  if (auto* animator = Owner().GetComponent<engine::Animator>()) {
    // Reads the flag before it flips. isItemPicked starts true, so the first click gives weight 1
    // and the second 0.
    animator->SetLayerWeight(kCarryLayer, isItemPicked ? 1.0f : 0.0f);
  }
  // Takes the old value, so it must precede the flip; after a click the two flags are opposite.
  isItemDroped = isItemPicked;
  isItemPicked = !isItemPicked;
  // Withdraws the offer only until the next frame's ray, which may offer the same item again.
  ClearOffer();
}

const engine::MethodTable& SimplePickupController::ExposedMethods() const {
  static const engine::MethodTable table = engine::MethodTable(&SceneBehaviour::BaseMethods())
                                               .Method("OnPickupButtonClick", &SimplePickupController::OnPickupButtonClick);
  return table;
}

}  // namespace game
