#include "app/MonkeyInvariants.h"

#include "app/Player.h"
#include "app/ScriptParser.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Widgets.h"
#include "game/state/CashBalance.h"
#include "game/state/PrefsManager.h"
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace app {

namespace {

constexpr std::string_view kCashKey = "Cash";

bool IsWholeNumber(std::string_view text, long long* value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

bool IsFullScreenAd(std::string_view overlay) { return overlay.ends_with(" ad"); }

// The labels of the controls that take a person out of a stopped game.
bool ResumesOrLeaves(const engine::SceneObject& control) {
  const engine::SceneObject* label = control.FindChild("Label");
  const engine::Text* text = label ? label->GetComponent<engine::Text>() : nullptr;
  if (!text) return false;
  const std::string_view value = text->Value();
  return value == "RESUME" || value == "RESTART" || value == "HOME";
}

// Visits every object of the active and the persistent scene, shown or hidden.
template <typename F>
void EachObject(engine::Engine& engine, F&& visit) {
  auto walk = [&](auto& self, engine::SceneObject& object) -> void {
    visit(object);
    for (int i = 0; i < object.ChildCount(); ++i) self(self, *object.Child(i));
  };
  for (engine::Scene* scene : {engine.ActiveScene(), &engine.PersistentScene()}) {
    if (!scene) continue;
    for (int i = 0; i < scene->RootCount(); ++i) walk(walk, *scene->Root(i));
  }
}

}  // namespace

MonkeyInvariants::MonkeyInvariants(Player& player)
    : player_(player),
      log_checked_(player.Events().LogSinceStart().size()),
      scene_(player.Engine().ActiveSceneName()),
      way_out_at_(player.Engine().GetClock().UnscaledNow()),
      cash_at_start_(game::PrefsManager::CashPref()),
      changes_at_start_(game::CashChangesSoFar().applied),
      mission_pays_seen_(game::CashChangesSoFar().mission_pays),
      ads_(player.Engine()) {}

std::string MonkeyInvariants::Check(const ScreenView& screen) {
  if (engine::Application::InternetReachability() == engine::ReachabilityStatus::NotReachable) went_offline_ = true;
  for (std::string found : {CheckLog(), CheckCash(screen), CheckCashChanges(), CheckTime(screen),
                            CheckPausedWayOut(screen), CheckSounds(), CheckAds(), ads_.Check(), CheckWayOut(screen)}) {
    if (!found.empty()) return found;
  }
  return {};
}

std::string MonkeyInvariants::CheckCash(const ScreenView& screen) const {
  const engine::PreferenceStore& store = player_.Engine().Preferences();
  if (!store.HasKey(kCashKey)) return {};
  const int cash = store.GetInt(kCashKey);
  if (cash < 0) return fmt::format("the stored cash is negative: {}", cash);
  for (const CashText& text : screen.cash_texts) {
    long long shown = 0;
    // A text being rewritten ("" and then the balance) is left for the next check.
    if (text.value.empty()) continue;
    if (!IsWholeNumber(text.value, &shown) || shown != cash) {
      return fmt::format("{} shows {} but the stored cash is {}", text.path, Quote(text.value), cash);
    }
  }
  return {};
}

std::string MonkeyInvariants::CheckTime(const ScreenView& screen) const {
  const double scale = player_.Engine().GetClock().TimeScale();
  if (scale == 0 && screen.full_screen_panel.empty()) {
    return "the time scale is 0 with no full-screen panel up";
  }
  const double volume = player_.Engine().App().MasterVolume();
  if (!(volume >= 0 && volume <= 1)) return fmt::format("the master volume is {}, outside [0, 1]", volume);
  return {};
}

std::string MonkeyInvariants::CheckPausedWayOut(const ScreenView& screen) const {
  engine::Engine& engine = player_.Engine();
  if (engine.GetClock().TimeScale() != 0 || !engine.Overlays().All().empty()) return {};
  for (const ScreenControl& button : screen.buttons) {
    if (ResumesOrLeaves(*button.object)) return {};
  }
  return fmt::format("the game stands still ({} up) and no control that nothing covers resumes or leaves it",
                     screen.full_screen_panel.empty() ? std::string("no panel") : screen.full_screen_panel);
}

std::string MonkeyInvariants::CheckCashChanges() {
  const game::CashChanges& changes = game::CashChangesSoFar();
  const long long cash = game::PrefsManager::CashPref();
  const long long expected = cash_at_start_ + (changes.applied - changes_at_start_);
  if (cash != expected) {
    return fmt::format("\"Cash\" is {} but the game's pays and charges since the start come to {}", cash, expected);
  }
  bool shown = false;
  EachObject(player_.Engine(), [&](const engine::SceneObject& object) {
    if (object.Name() == "WinPanel" && object.ActiveInHierarchy()) shown = true;
  });
  const long long pays = changes.mission_pays - mission_pays_seen_;
  if (pays > 1 || (pays == 1 && !win_pending_)) return "a win panel's mission cash was paid twice";
  if (pays == 1) {
    win_pending_ = false;
    mission_pays_seen_ = changes.mission_pays;
  }
  const std::string_view scene = player_.Engine().ActiveSceneName();
  if (win_pending_ && scene != win_scene_) return "a win panel's scene was left before it paid its mission cash";
  if (shown && !win_panel_shown_) {
    if (win_pending_) return "a win panel showed again before the last one paid its mission cash";
    win_pending_ = true;
    win_scene_ = scene;
  }
  win_panel_shown_ = shown;
  return {};
}

std::string MonkeyInvariants::CheckSounds() const {
  std::string found;
  EachObject(player_.Engine(), [&](const engine::SceneObject& object) {
    const auto* sound = object.GetComponent<engine::AudioSource>();
    if (found.empty() && sound && sound->Loop() && sound->IsPlaying() && !object.ActiveInHierarchy()) {
      found = fmt::format("the looping sound {} plays on a hidden object", player_.Paths().DisplayPath(object));
    }
  });
  return found;
}

std::string MonkeyInvariants::CheckWayOut(const ScreenView& screen) {
  engine::Engine& engine = player_.Engine();
  const double now = engine.GetClock().UnscaledNow();
  if (engine.ActiveSceneName() != scene_ || !screen.buttons.empty() || !engine.Overlays().All().empty()) {
    scene_ = engine.ActiveSceneName();
    way_out_at_ = now;
    return {};
  }
  if (now - way_out_at_ <= kWayOutSeconds) return {};
  return fmt::format("scene {} has offered no control a person could tap for {:.1f} s", scene_, now - way_out_at_);
}

std::string MonkeyInvariants::CheckAds() const {
  int ads = 0;
  for (const std::string& overlay : player_.Engine().Overlays().All()) ads += IsFullScreenAd(overlay) ? 1 : 0;
  if (ads > 1) {
    return fmt::format("{} full-screen ads are on screen at once: {}", ads,
                       fmt::join(player_.Engine().Overlays().All(), ", "));
  }
  return {};
}

namespace {

// The ads layer reports a failed platform call (sign-in, services start, fetch, an ad that did
// not load, the consent request) as an error line and falls back, by design; the monkey causes
// those failures itself by taking the network away. Any other error line is a fault.
bool IsPlatformFailureReport(std::string_view message) {
  static constexpr std::string_view kReports[] = {
      "Authentication failed",      "RemoteAdsManager initialization failed", "Nimbus Services initialization failed",
      "Remote Config fetch failed", "Max retry attempts reached",           "ConsentError",
  };
  for (std::string_view report : kReports) {
    if (message.starts_with(report)) return true;
  }
  return message.find(" failed to load") != std::string_view::npos;
}

}  // namespace

std::string MonkeyInvariants::CheckLog() {
  const std::vector<engine::LogEntry>& log = player_.Events().LogSinceStart();
  std::string found;
  for (; log_checked_ < log.size(); ++log_checked_) {
    const engine::LogEntry& entry = log[log_checked_];
    if (entry.level != engine::LogLevel::Error || !found.empty()) continue;
    if (went_offline_ && IsPlatformFailureReport(entry.message)) continue;
    found = "an error was logged: " + entry.message;
  }
  return found;
}

}  // namespace app
