/*
 * Gives the on-foot player a look camera, an interaction ray and a pickup ray, then places or
 * converts the things these act on. Both public functions start with AddOnFoot, which works from
 * the manager's player, HUD and camera references and returns pointers for further wiring; an
 * empty result ends the setup there. What an object does when used or picked up is not coded in a
 * class here but attached as listeners to its onInteract or OnPickup event.
 */
#include "scenes/PickupKit.h"

#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "game/player/InteractableObject.h"
#include "game/player/PlayerInteractionRaycast.h"
#include "game/player/SimplePickupController.h"
#include "game/player/SimplePickupItem.h"
#include "game/vehicle/VehicleFuelController.h"
#include "platform/character/CharacterCamera.h"
#include "platform/character/CharacterLookPad.h"
#include "engine/render/Camera.h"
#include "engine/ui/Widgets.h"
#include "scenes/SceneKit.h"

#include <glm/glm.hpp>

namespace scenes {

namespace {

const glm::vec3 kProbeHeight{0.0f, 1.2f, 0.0f};
const glm::vec3 kNoticeBoard{-10.0f, 0.0f, -10.0f};
// The crate's y is half its 0.5 collider size, so it rests on the ground at height 0.
const glm::vec3 kCrate{-14.0f, 0.25f, -10.0f};

// Filled in as a whole or not at all, so testing pickup is enough before using held or hud. The
// pointers do not own anything; the objects belong to the scene.
struct OnFoot {
  game::SimplePickupController* pickup = nullptr;
  engine::SceneObject* held = nullptr;
  engine::SceneObject* hud = nullptr;
};

// Nothing is switched here: the listener keeps the object's handle and the shown value, and
// SetActive runs with that value when the event fires.
void Show(engine::EditorEvent<>& event, engine::SceneObject& object, bool shown) {
  event.AddSceneListener(engine::Handle<engine::SceneObject>(&object), &engine::SceneObject::SetActive, shown);
}

// Picking the item up takes it out of the world (and into the character's hands when given).
game::SimplePickupItem& MakePickItem(engine::SceneObject& item, engine::SceneObject* held) {
  item.SetTag("Pick");
  auto& pickup = item.AddComponent<game::SimplePickupItem>();
  Show(pickup.OnPickup, item, false);
  // With a null held the item only leaves the world and nothing appears in the character's hands.
  if (held) Show(pickup.OnPickup, *held, true);
  return pickup;
}

// Beneath the scene's canvas, over the whole screen: a drag wherever no control is turns the
// on-foot camera.
void AddLookPad(engine::Scene& scene, platform::CharacterCamera& camera) {
  engine::SceneObject& canvas = MakeCanvas(scene, "LookCanvas");
  canvas.GetComponent<engine::Canvas>()->SetSortOrder(-1);
  engine::SceneObject& pad = canvas.CreateChild("LookPad");
  // The rectangle is measured from the screen size at build time.
  pad.AddComponent<engine::ScreenRect>(0.0f, 0.0f, static_cast<float>(engine::Screen::Width()),
                                       static_cast<float>(engine::Screen::Height()));
  pad.AddComponent<platform::CharacterLookPad>().camera = camera;
}

// Player and HUD are both checked before anything is added, so a failure leaves the scene as it
// was.
OnFoot AddOnFoot(engine::Scene& scene, game::GameModeManager& manager) {
  engine::SceneObject* player = manager.player.Get();
  engine::CanvasGroup* group = manager.inventoryCanvas.Get();
  if (!player || !group) {
    engine::Log::Error("The scene has no on-foot player or HUD: nothing can be used or picked up");
    return {};
  }
  // The camera is optional: without one there is no look pad, but using and picking up are still
  // set up.
  if (engine::SceneObject* camera = manager.playerCamera.Get()) {
    auto& view = camera->AddComponent<platform::CharacterCamera>();
    view.character = player->GetComponent<platform::OnFootCharacter>();
    AddLookPad(scene, view);
  }
  engine::SceneObject& hud = group->Owner();
  // A child of the player, so it moves along with the character; it stays hidden until a pickup
  // listener shows it.
  engine::SceneObject& held = player->CreateChild("HeldItem");
  held.AddComponent<engine::Renderer>();
  held.SetActive(false);

  engine::Button& action = MakeButton(hud, "ActionButton", "USE");
  action.Owner().SetActive(false);
  engine::SceneObject& probe = player->CreateChild("InteractionProbe");
  probe.GetTransform().SetLocalPosition(kProbeHeight);
  auto& interaction = probe.AddComponent<game::PlayerInteractionRaycast>();
  // The ray considers this layer alone, so an object that is to be used must be put on
  // kInteractableLayer as well as given an InteractableObject.
  interaction.interactionLayer = engine::LayerFilter::Only(kInteractableLayer);
  interaction.actionButton = action;
  interaction.HoldableObject.push_back(held);

  engine::Button& pick = MakeButton(hud, "PickupButton", "PICK UP");
  auto& pickup = player->AddComponent<game::SimplePickupController>();
  // The controller is given the button's object, not the Button itself; the click is bound
  // separately below.
  pickup.pickupButton = pick.Owner();
  OnClick(pick, pickup, &game::SimplePickupController::OnPickupButtonClick);
  return {&pickup, &held, &hud};
}

}  // namespace

void AddOpenWorldPickups(engine::Scene& scene, game::GMOpenWorld& manager) {
  OnFoot on_foot = AddOnFoot(scene, manager);
  if (!on_foot.pickup) return;

  engine::SceneObject& board = scene.CreateObject("NoticeBoard");
  // Without this layer the interaction ray would pass the board over.
  board.SetLayer(kInteractableLayer);
  // Raised by half the collider's height of 2, so the board stands on the ground.
  board.GetTransform().SetPosition(kNoticeBoard + glm::vec3(0.0f, 1.0f, 0.0f));
  board.AddComponent<engine::BoxCollider>(glm::vec3(2.0f, 2.0f, 0.2f));
  board.AddComponent<engine::Renderer>();
  auto& use = board.AddComponent<game::InteractableObject>();
  // The HUD's parent is the canvas, which makes the notice a sibling of the HUD, not a part of it.
  // If the HUD had no parent, the board would still stand but open nothing.
  if (engine::SceneObject* canvas = on_foot.hud->Parent()) {
    engine::SceneObject& notice = MakeFullScreenPanel(*canvas, "NoticePanel", false);
    MakeText(notice, "NoticeText", "Six cars are for sale beside the road. Walk up to one to buy it.");
    OnClickSetActive(MakeButton(notice, "NoticeCloseButton", "CLOSE"), notice, false);
    Show(use.onInteract, notice, true);
  }

  engine::SceneObject& crate = scene.CreateObject("Crate");
  crate.GetTransform().SetPosition(kCrate);
  crate.AddComponent<engine::BoxCollider>(glm::vec3(0.5f));
  crate.AddComponent<engine::Renderer>();
  MakePickItem(crate, on_foot.held);
}

void AddLongDrivePickups(engine::Scene& scene, game::GMLongDrive& manager) {
  OnFoot on_foot = AddOnFoot(scene, manager);
  if (!on_foot.pickup) return;
  // The enter button is offered while the player looks at the car, and withdrawn otherwise.
  if (engine::Button* enter = manager.carEnterBtn.Get()) on_foot.pickup->carEnterButton = enter->Owner();
  engine::SceneObject* car = manager.playerCar.Get();
  if (car) car->AddComponent<game::SimplePickupItem>();
  // Stays null when there is no car or the car has no tank yet, so the tank has to be on the car
  // before this call.
  game::VehicleFuelController* tank = car ? car->GetComponent<game::VehicleFuelController>() : nullptr;

  // A can is poured into the tank, not carried.
  if (engine::SceneObject* cans = scene.FindPath("Petrol Cans")) {
    for (int i = 0; i < cans->ChildCount(); ++i) {
      engine::SceneObject& can = *cans->Child(i);
      can.SetTag("Pick");
      auto& item = can.AddComponent<game::SimplePickupItem>();
      // Without a tank the cans can still be picked up and disappear, but they fill nothing.
      if (tank) {
        item.OnPickup.AddSceneListener(engine::Handle<game::VehicleFuelController>(tank),
                                       &game::VehicleFuelController::FillPetrolByCan);
      }
      Show(item.OnPickup, can, false);
    }
  }
}

}  // namespace scenes
