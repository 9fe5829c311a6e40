/*
 * Pays the mission cash and animates the figure on the win panel. StartCashCountDown resets the
 * display and starts a routine that pays once, then raises the figure frame by frame. The payment
 * and the animation are separate, so the balance is already complete while the figure is still
 * climbing.
 */
#include "game/missions/ScoreCounter.h"

#include "engine/core/Engine.h"
#include "game/missions/MissionScene.h"
#include "game/modes/GMOpenWorld.h"
#include "game/state/CashBalance.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

namespace game {

namespace {

void RefreshCashText() {
  if (GMOpenWorld* manager = OpenWorld()) manager->CashUpdate();
}

}  // namespace

void ScoreCounter::StartCashCountDown() {
  ShowFigure(0);
  // The routine continues from this value; left at 500 by an earlier showing, it would skip the
  // count altogether.
  currentDisplayCash = 0.0f;
  if (GMOpenWorld* manager = OpenWorld()) {
    if (engine::Button* doubleCash = manager->doubleCashButton.Get()) doubleCash->SetInteractable(true);
  }
  StartRoutine(CountUpToTarget(), "CountUpToTarget");
}

engine::TimedRoutine ScoreCounter::CountUpToTarget() {
  co_await engine::RoutineWait::Seconds(kCountDelaySeconds);
  // The fixed mission cash, whatever the figure counts up to.
  PayMissionCash(kMissionCash);
  RefreshCashText();
  // Play restarts the sound from its start when it is still playing.
  if (engine::AudioSource* sound = cashCounterSound.Get()) sound->Play();
  while (currentDisplayCash < targetScore) {
    // The step follows the frame time: a 0.02 s frame adds 3, and the full 500 takes about 3.3 s.
    // The clamp turns a step from 499 to 502 into exactly 500, which also ends the loop.
    currentDisplayCash = std::clamp(currentDisplayCash + static_cast<float>(engine::GameTime::FrameSeconds()) * speed,
                                    0.0f, targetScore);
    ShowFigure(static_cast<int>(currentDisplayCash));
    co_await engine::RoutineWait::NextFrame();
  }
  if (engine::AudioSource* sound = cashCounterSound.Get()) sound->Stop();
}

void ScoreCounter::DoubleReward() {
  AddToCashBalance(kMissionCash);
  ShowFigure(2 * kMissionCash);
  RefreshCashText();
}

void ScoreCounter::ShowFigure(int figure) {
  char buffer[16];
  // Sixteen characters hold any 32-bit int, the longest having 11. No terminator is written, so
  // the view is bounded by end.out.
  const auto end = fmt::format_to_n(buffer, std::size(buffer), "{}", figure);
  if (engine::Text* text = scoreText.Get()) text->SetValue(std::string_view(buffer, end.out));
}

const engine::MethodTable& ScoreCounter::ExposedMethods() const {
  static const engine::MethodTable table = engine::MethodTable(&SceneBehaviour::BaseMethods())
                                               .Method("StartCashCountDown", &ScoreCounter::StartCashCountDown)
                                               .Method("DoubleReward", &ScoreCounter::DoubleReward)
                                               .Routine("CountUpToTarget", &ScoreCounter::CountUpToTarget);
  return table;
}

}  // namespace game
