#pragma once
// The open world's stunt missions, as the editor lays them out: the ten levels' trigger
// zones (with their minimap markers), stunt set-ups (each holding its win, lose and water
// zones), cut-scenes, start poses and finish particles, the danger points, the level
// manager with the countdown, and the mission behaviours on the cars, the player and the
// win panel. Call after the world and the canvas are built.

#include "engine/scene/Scene.h"
#include "game/modes/GMOpenWorld.h"

namespace scenes {

void BuildOpenWorldLevels(engine::Scene& scene, game::GMOpenWorld& manager);

}  // namespace scenes
