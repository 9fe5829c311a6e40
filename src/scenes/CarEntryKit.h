#pragma once
// Getting in and out of the cars, as the editor wires it in the two game scenes. Each
// builder calls its function once, after its cars, its player and its canvas are built.
//
// Every open-world car gets a zone "EnterZone" (a trigger around it, after the cars'
// children 0 to 4) that offers it to the player on foot: stepping in re-binds the shared
// enter button to that car and shows it, stepping out hides it. The long-drive car is
// offered by the on-foot pickup ray instead, while the player looks at it (PickupKit.h).

#include "engine/scene/Scene.h"
#include "game/modes/GMLongDrive.h"
#include "game/modes/GMOpenWorld.h"

namespace scenes {

// A PlayerCarEnterExitHelper on each car under "Cars", parking at "ParkingSpots".
void AddOpenWorldCarEntry(engine::Scene& scene, game::GMOpenWorld& manager);
// A CarEnterExitController on the manager's playerCar, with its driver figure
// ("DriverFigure") and arrow ("ArrowIndicator") as car children; the enter and exit buttons
// bound to it, and a flip button ("FlipButton") on the in-car HUD.
void AddLongDriveCarEntry(engine::Scene& scene, game::GMLongDrive& manager);

}  // namespace scenes
