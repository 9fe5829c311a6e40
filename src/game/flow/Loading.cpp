/*
 * Start launches up to three routines that run side by side: the title colour, the percentage
 * counter and the tips. Each fetches its widget through a handle on every step, so a widget that
 * has gone is skipped or, for the tips, ends the routine.
 */
#include "game/flow/Loading.h"

#include "engine/core/Engine.h"
#include "engine/routine/TimedRoutine.h"
#include "game/flow/SceneTransitions.h"

#include <fmt/format.h>

namespace game {

namespace {
constexpr double kCountStepSeconds = 0.05;
}  // namespace

void Loading::Start() {
  StartRoutine(TitleColorChange(), "TitleColorChange");
  if (engine::AudioSource* sound = loadingSound.Get()) sound->Play();
  StartRoutine(CountNumbers(), "CountNumbers");
  if (!tips.empty() && tipTextComponent && showBouncingTips) StartRoutine(ChangeTips(), "ChangeTips");
}

// The name must match the one given in Start; the counter and the tips are not stopped here.
void Loading::OnDisabled() { StopRoutine("TitleColorChange"); }

engine::TimedRoutine Loading::TitleColorChange() { return CycleTitleColor(titleImg); }

engine::TimedRoutine Loading::CountNumbers() {
  // With the defaults 1 and 100 this is 100 waits of 0.05 s, about 5 s. A start above the end
  // skips the loop and goes straight to stopping the sound.
  for (int i = startNumber; i <= endNumber; ++i) {
    if (engine::Text* text = loadingText.Get()) text->SetValue(fmt::format("{} %", i));
    co_await engine::RoutineWait::Seconds(kCountStepSeconds);
  }
  if (engine::AudioSource* sound = loadingSound.Get()) sound->Stop();
}

engine::TimedRoutine Loading::ChangeTips() {
  for (;;) {
    // The list and the text may change while the panel runs; stop rather than index out of range.
    engine::Text* text = tipTextComponent.Get();
    if (tips.empty() || !text) co_return;
    if (currentTipIndex < 0 || currentTipIndex >= static_cast<int>(tips.size())) currentTipIndex = 0;
    text->SetValue(tips[static_cast<size_t>(currentTipIndex)]);
    // Advanced before the wait, wrapping at the end: three tips give 0, 1, 2, 0.
    currentTipIndex = (currentTipIndex + 1) % static_cast<int>(tips.size());
    co_await engine::RoutineWait::Seconds(tipChangeInterval);
  }
}

}  // namespace game
