#pragma once
// Getting in and out of an open-world car. Only the operation the game-mode managers call
// is declared so far.

#include "engine/scene/SceneBehaviour.h"

namespace game {

class PlayerCarEnterExitHelper : public engine::SceneBehaviour {
 public:
  // Body comes with the getting-in-and-out issue.
  void AfterExit() {}
};

}  // namespace game
