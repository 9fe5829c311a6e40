#pragma once
// How a trigger zone acts on the collider it waits for: the level triggers and the car shop's
// zones share it. generic acts as soon as the collider enters; action shows an action button
// while the collider is inside, and acts when the button is pressed.

namespace game {

enum class Mode { generic = 0, action = 1 };

}  // namespace game
