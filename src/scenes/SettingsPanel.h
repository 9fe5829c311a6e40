#pragma once
// The main menu's settings panel: the button that opens it, and the panel itself.

#include "engine/scene/SceneObject.h"

namespace scenes {

// Adds the settings button and the (hidden) settings panel under the menu's canvas.
void BuildSettingsPanel(engine::SceneObject& canvas);

}  // namespace scenes
