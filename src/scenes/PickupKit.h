#pragma once
// On-foot interaction and pickups, as the editor wires them in the two game scenes. Each
// builder calls its function once, after its player, cameras, world and canvas are built
// (the open world before its loading panel, which must cover the notice panel; the long
// drive after its car's fuel tank, which the petrol cans fill).
//
// In both: the on-foot camera rides with the character (CharacterCamera); the character
// carries the pickup ray (SimplePickupController, its button "PickupButton") and, on its
// child "InteractionProbe" at chest height, the interaction ray (PlayerInteractionRaycast,
// its button "ActionButton", layer 8 "Interactable"), held back while "Player/HeldItem" is
// shown. Picking up a "Pick" item takes it out of the world; the crate goes to the hands.
//
// The open world adds a notice board to use ("NoticeBoard", opening "NoticePanel") and a
// crate to pick up ("Crate"); the long drive makes its car a "Car" item, which offers the
// enter button while the player looks at it, and its petrol cans "Pick" items that fill the
// car's tank (FillPetrolByCan) and leave the world.

#include "engine/scene/Scene.h"
#include "game/modes/GMLongDrive.h"
#include "game/modes/GMOpenWorld.h"

namespace scenes {

inline constexpr int kInteractableLayer = 8;

void AddOpenWorldPickups(engine::Scene& scene, game::GMOpenWorld& manager);
void AddLongDrivePickups(engine::Scene& scene, game::GMLongDrive& manager);

}  // namespace scenes
