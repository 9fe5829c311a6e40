#pragma once
// The driving-control setting, shared by the settings panel and both game-mode managers:
// applying the stored "Controller" to a set of control buttons, and the two choices that
// set the vehicle package's mode and store it. Stored 0 is the touch buttons (mode value 0),
// stored 1 the steering wheel (mode value 2): the stored number and the mode differ.

#include "engine/scene/SceneObject.h"

namespace game {

// Reads "Controller" (default 0) and applies it to `controllerBtns`, whose child 0 is the
// touch button and child 1 the steering-wheel button, each with its mark on child 0:
// 0 shows the touch mark, sets TouchScreen and hides the wheel mark; 1 sets SteeringWheel,
// hides the touch mark and shows the wheel mark. Any other value changes neither the mode
// nor the marks. A missing root, button or mark is skipped; the mode is still applied.
void ApplyStoredController(engine::SceneObject* controllerBtns);

// Sets the TouchScreen mode and stores "Controller" = 0. Marks are not touched.
void SetTouchControl();
// Sets the SteeringWheel mode and stores "Controller" = 1. Marks are not touched.
void SetSteeringControl();

}  // namespace game
