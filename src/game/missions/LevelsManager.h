#pragma once
// The open world's stunt missions: the current level, its start, its completion and the
// safety period. Only the operations the game-mode managers call are declared so far.

#include "engine/scene/SceneBehaviour.h"

namespace game {

class LevelsManager : public engine::SceneBehaviour {
 public:
  // Body comes with the stunt-missions issue.
  void RewardSafetyChance() {}
  // Body comes with the stunt-missions issue.
  void SetNextLvlPlayerPosition() {}
  // Body comes with the stunt-missions issue.
  void SaveLevelComplete() {}
  // Body comes with the stunt-missions issue.
  void StuntOff() {}
  // Body comes with the stunt-missions issue.
  void LevelParticleOff() {}
};

}  // namespace game
