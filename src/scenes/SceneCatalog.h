#pragma once
// Every scene of the game, registered with the engine under its exact name.

#include "engine/core/Engine.h"

namespace scenes {

// The scene the application opens first.
inline constexpr const char* kFirstScene = "LoadData";

void RegisterGameScenes(engine::Engine& engine);

}  // namespace scenes
