#pragma once
// Getting in and out of the long-drive car. Only what the fuel model reads is here for now:
// `isExit`, true while the player is on foot (its value at creation), false while driving.
// The getting-in and getting-out sequences replace this file.

#include "engine/scene/SceneBehaviour.h"

namespace game {

class CarEnterExitController : public engine::SceneBehaviour {
 public:
  bool isExit = true;
};

}  // namespace game
