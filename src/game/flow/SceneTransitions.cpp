/*
 * Coroutines that suspend at each timed wait and carry on with the next step when resumed. They
 * take their parameters by value because the coroutine frame keeps them across the waits; a
 * reference to a caller's string could dangle before the load.
 */
#include "game/flow/SceneTransitions.h"

#include "engine/core/Engine.h"
#include "game/flow/AdsGuard.h"

namespace game {

namespace {
constexpr double kBeforeInterstitialSeconds = 3.0;
constexpr double kAfterInterstitialSeconds = 4.0;
constexpr double kTitleColorSeconds = 0.1;
}  // namespace

engine::TimedRoutine LoadSceneAfter(double seconds, std::string sceneName) {
  co_await engine::RoutineWait::Seconds(seconds);
  engine::SceneLoader::Load(sceneName);
}

engine::TimedRoutine LoadSceneBetweenAds(std::string sceneName) {
  AdsGuard::ShowRect();
  co_await engine::RoutineWait::Seconds(kBeforeInterstitialSeconds);
  AdsGuard::ShowInterstitial();
  co_await engine::RoutineWait::Seconds(kAfterInterstitialSeconds);
  AdsGuard::HideRect();
  engine::SceneLoader::Load(sceneName);
}

engine::TimedRoutine CycleTitleColor(engine::Handle<engine::Image> title) {
  // Never finishes by itself; the behaviours that start it stop it in OnDisabled.
  for (;;) {
    // A missing title leaves the behaviour's other routines running.
    if (engine::Image* image = title.Get()) {
      image->SetColor(engine::Engine::Current().GetRandom().ColorHsv(0.0f, 1.0f, 0.5f, 1.0f, 0.5f, 1.0f));
    }
    // Kept outside the null test: otherwise a missing title would spin here without ever
    // suspending.
    co_await engine::RoutineWait::Seconds(kTitleColorSeconds);
  }
}

}  // namespace game
