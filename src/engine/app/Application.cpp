/*
 * Application, MasterVolume and QualityLevel all work on the current engine's AppServices, and
 * Engine::Current aborts when no engine exists. Quitting and opening a URL record the request and
 * then tell the engine's observers; the other calls read or change stored state.
 */
#include "engine/app/Application.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace engine {

const std::vector<std::string>& AppServices::QualityLevelNames() {
  static const std::vector<std::string> names = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
  return names;
}

void Application::Quit() {
  Engine& engine = Engine::Current();
  if (engine.App().quit_requested_) return;
  // Set before the observers run, so a Quit called from OnQuit returns at once.
  engine.App().quit_requested_ = true;
  engine.Notify([](EngineObserver& o) { o.OnQuit(); });
  engine.PersistPreferences();
}

void Application::OpenUrl(std::string_view url) {
  Engine& engine = Engine::Current();
  engine.App().opened_urls_.emplace_back(url);
  engine.Notify([&](EngineObserver& o) { o.OnUrlOpened(url); });
  // This only posts: behaviours hear of the lost focus when the queue is next run, and preferences
  // are flushed after them.
  engine.PostFocus(false);
}

const std::string& Application::Identifier() { return Engine::Current().App().Identifier(); }

ReachabilityStatus Application::InternetReachability() { return Engine::Current().App().Reachability(); }

bool Application::IsPlaying() { return !Engine::Current().App().QuitRequested(); }

void Application::Vibrate() { ++Engine::Current().App().vibrations_; }

float MasterVolume::Get() { return Engine::Current().App().MasterVolume(); }

void MasterVolume::Set(float volume) { Engine::Current().App().SetMasterVolume(volume); }

int QualityLevel::Get() { return Engine::Current().App().QualityLevel(); }

void QualityLevel::Set(int level, bool apply_expensive_changes) {
  AppServices& app = Engine::Current().App();
  const int last = static_cast<int>(AppServices::QualityLevelNames().size()) - 1;
  // With six names the last index is 5: level 9 becomes 5, and -1 becomes 0.
  app.quality_level_ = std::clamp(level, 0, last);
  app.quality_expensive_ = apply_expensive_changes;
}

}  // namespace engine
