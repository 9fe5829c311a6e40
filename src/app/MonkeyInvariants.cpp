#include "app/MonkeyInvariants.h"

#include "app/Player.h"
#include "app/ScriptParser.h"
#include "engine/app/Application.h"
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

}  // namespace

MonkeyInvariants::MonkeyInvariants(Player& player)
    : player_(player),
      log_checked_(player.Events().LogSinceStart().size()),
      scene_(player.Engine().ActiveSceneName()),
      way_out_at_(player.Engine().GetClock().UnscaledNow()),
      ads_(player.Engine()) {}

std::string MonkeyInvariants::Check(const ScreenView& screen) {
  if (engine::Application::InternetReachability() == engine::ReachabilityStatus::NotReachable) went_offline_ = true;
  for (std::string found :
       {CheckLog(), CheckCash(screen), CheckTime(screen), CheckAds(), ads_.Check(), CheckWayOut(screen)}) {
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
