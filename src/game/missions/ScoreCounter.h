#pragma once
// The win panel's cash: the mission's 500 added and counted up, and paid again for a
// rewarded ad. Only the operations the game-mode managers call are declared so far.
//
// Its cash-text refresh goes through GMOpenWorld::Instance only and is skipped when that
// names no live manager: in the long drive, DoubleReward refreshes no display (the long
// drive's own cash text catches up at its next CashUpdate).

#include "engine/scene/SceneBehaviour.h"

namespace game {

class ScoreCounter : public engine::SceneBehaviour {
 public:
  // Body comes with the mission-outcomes issue.
  void DoubleReward() {}
  // Body comes with the mission-outcomes issue.
  void StartCashCountDown() {}
};

}  // namespace game
