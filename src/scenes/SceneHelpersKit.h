#pragma once
// What the two game scenes get of the on-foot joystick and the small scene helpers, each in
// one call from its builder (after its canvas is built):
// - both: the joystick under the on-foot HUD ("Canvas/InventoryCanvas/Joystick/Handle"), its
//   base in the bottom-left corner, and the "Environment" root that "EnvActivator" switches on;
// - the long drive: an Activity on every activity (its info text at once, its goal marker
//   later, a follow-up text after its cut-scene), the road's scrolling heat haze
//   ("Road/HeatHaze"), the "Windmill" whose turning clip's events light and put out its lamp
//   and play its creak, and the "RestStop" zone whose sign shows while the player stands in it.

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/modes/GMLongDrive.h"
#include "game/modes/GMOpenWorld.h"

#include <glm/glm.hpp>

namespace scenes {

// Where the joystick lies on the 1920 x 1080 screen: the base's centre, in pixels from the
// top-left corner, and its size. A press anywhere on the base takes the handle.
inline constexpr glm::vec2 kJoystickCentre{200.0f, 880.0f};
inline constexpr float kJoystickBaseSize = 240.0f;
inline constexpr float kJoystickHandleSize = 100.0f;

void AddOpenWorldHelpers(engine::Scene& scene, game::GMOpenWorld& manager, engine::SceneObject& canvas);
void AddDesertDriveHelpers(engine::Scene& scene, game::GMLongDrive& manager, engine::SceneObject& canvas);

}  // namespace scenes
