#pragma once
// The loading panel that covers every timed scene change: a title image, the counter text,
// a tip text with a few tips and a loading sound, carrying game::Loading. Built hidden; the
// menus and the game modes show it when they leave their scene.

#include "engine/scene/SceneObject.h"

namespace scenes {

// Adds "LoadingPanel" (hidden) under `canvas` and returns it. Children, in order:
// "Title" (image), "Counter" (text), "Tip" (text), "LoadingSound" (audio).
engine::SceneObject& BuildLoadingPanel(engine::SceneObject& canvas);

}  // namespace scenes
