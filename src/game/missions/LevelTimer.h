#pragma once
// The mission countdown. Only the operations the game-mode managers call are declared so far.

#include "engine/scene/SceneBehaviour.h"

namespace game {

class LevelTimer : public engine::SceneBehaviour {
 public:
  // Body comes with the stunt-missions issue.
  void ResumeT() {}
};

}  // namespace game
