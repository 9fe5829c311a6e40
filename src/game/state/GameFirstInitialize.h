#pragma once
// Writes the first-run defaults once (marked by "FirstRun" = 3) and clears the ten
// level-completion flags every time it is created. It never writes the cash balance: a new
// player's balance is the default with which "Cash" is read.

#include "engine/scene/SceneBehaviour.h"

namespace game {

class GameFirstInitialize : public engine::SceneBehaviour {
 public:
  static constexpr int kFirstRunDone = 3;

  void OnCreated() override;

 private:
  void CheckFirstTimePlay();
  void CarsInitilize();
  void LevelInitialize();
};

}  // namespace game
