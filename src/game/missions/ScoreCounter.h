#pragma once
// The win panel's cash: 1 s after the panel shows, the mission's 500 is added to the balance
// and the figure shown counts up to it at 150 a second; a rewarded ad pays the 500 again
// (DoubleReward), after which the panel shows 1000. Each showing of the win panel pays once.
//
// Its cash-text refresh goes through GMOpenWorld::Instance only and is skipped when that
// names no live manager: in the long drive, DoubleReward refreshes no display (the long
// drive's own cash text catches up at its next CashUpdate).

#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/routine/TimedRoutine.h"
#include "engine/scene/SceneBehaviour.h"
#include "engine/ui/Widgets.h"

namespace game {

class ScoreCounter : public engine::SceneBehaviour {
 public:
  static constexpr int kMissionCash = 500;
  static constexpr double kCountDelaySeconds = 1.0;

  // Set by the scene.
  engine::Handle<engine::Text> scoreText;
  engine::Handle<engine::AudioSource> cashCounterSound;

  void StartCashCountDown();
  void DoubleReward();
  engine::TimedRoutine CountUpToTarget();

  const engine::MethodTable& ExposedMethods() const override;

 private:
  void ShowFigure(int figure);

  float targetScore = 500.0f;
  float currentDisplayCash = 0.0f;
  float speed = 150.0f;  // cash a second
};

}  // namespace game
