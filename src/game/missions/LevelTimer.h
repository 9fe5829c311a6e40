#pragma once
// The mission countdown. The game-mode managers call none of its operations themselves;
// the class exists so that scenes and lookups can name it.

#include "engine/scene/SceneBehaviour.h"

namespace game {

// Body comes with the stunt-missions issue.
class LevelTimer : public engine::SceneBehaviour {};

}  // namespace game
