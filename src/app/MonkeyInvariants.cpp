/*
 * Checks the running game against rules that must hold whatever the monkey does, and returns the
 * first broken one as a sentence, or an empty string. Check runs after an event, while BeforeLine
 * and AfterLine go around each command line, to see what an ad's close or a pause changes. Several
 * checks compare the game with what the last call saw (log position, paid flags, mission pays, the
 * panel up), so skipping a call would merge two events into one. Cash is checked three ways:
 * against the texts on screen, against the game's own count of changes, and against the unlocks
 * and rewards it stands for.
 */
#include "app/MonkeyInvariants.h"

#include "app/Player.h"
#include "app/ScriptParser.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/FindInScene.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Widgets.h"
#include "game/flow/StateChangeController.h"
#include "game/shop/CarsCustomization.h"
#include "game/state/CashBalance.h"
#include "game/state/PrefsManager.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <utility>

namespace app {

namespace {

constexpr std::string_view kCashKey = "Cash";

// The whole text must be the number: "1200" passes, while "1,200" stops at the comma and fails, as
// do an empty text and a number too big for the type. On failure `value` may still have been
// written, so callers must test the result first.
bool IsWholeNumber(std::string_view text, long long* value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// The space keeps out names that merely end in the same letters, as "download" does.
bool IsFullScreenAd(std::string_view overlay) { return overlay.ends_with(" ad"); }

// The labels of the controls that take a person out of a stopped game.
bool ResumesOrLeaves(const engine::SceneObject& control) {
  // The text is read from the child named "Label" and compared exactly, capitals included; a
  // control without one does not count as a way out.
  const engine::SceneObject* label = control.FindChild("Label");
  const engine::Text* text = label ? label->GetComponent<engine::Text>() : nullptr;
  if (!text) return false;
  const std::string_view value = text->Value();
  return value == "RESUME" || value == "RESTART" || value == "HOME";
}

// Visits every object of the active and the persistent scene, shown or hidden.
template <typename F>
void EachObject(engine::Engine& engine, F&& visit) {
  // A lambda cannot call itself by name, so it is handed to itself as `self`. A parent is visited
  // before its children.
  auto walk = [&](auto& self, engine::SceneObject& object) -> void {
    visit(object);
    for (int i = 0; i < object.ChildCount(); ++i) self(self, *object.Child(i));
  };
  for (engine::Scene* scene : {engine.ActiveScene(), &engine.PersistentScene()}) {
    if (!scene) continue;
    for (int i = 0; i < scene->RootCount(); ++i) walk(walk, *scene->Root(i));
  }
}

// The amounts the store's flags stand for: a shop car's price is taken with its unlock, a
// visit's reward paid with its flag.
struct PaidFlag {
  std::string key;
  int cash;  // what "Cash" moves by when the flag is set
  bool payable = true;  // false: nothing in the scene could set it (a car with no shop to sell it)
};

// The keys are the same in every scene; only the amounts and `payable` depend on the shop. That
// lets the states of two events be compared key by key even when the scene changed between them.
std::vector<PaidFlag> PaidFlags() {
  std::vector<PaidFlag> flags;
  const auto* shop = engine::FindInScene::First<game::CarsCustomization>();
  for (int car = 0; car < game::keys::kShopCars; ++car) {
    const bool priced = shop && car < static_cast<int>(shop->carPrices.size());
    // With no shop in the scene nothing can be bought: any unlock there is unpaid.
    flags.push_back({game::keys::CarUnlock(car), priced ? -shop->carPrices[static_cast<size_t>(car)] : 0, priced});
  }
  flags.push_back({std::string(game::keys::kYoutubeSub), game::StateChangeController::kVisitReward, true});
  flags.push_back({std::string(game::keys::kInstaFollow), game::StateChangeController::kVisitReward, true});
  return flags;
}

std::map<std::string, int> PaidState(const std::vector<PaidFlag>& flags) {
  const engine::PreferenceStore& store = engine::Preferences();
  // An unset balance reads as the game's starting cash.
  std::map<std::string, int> state{{std::string(kCashKey), game::PrefsManager::CashPref()}};
  // A flag that was never stored reads as 0, the same as one not set.
  for (const PaidFlag& flag : flags) state[flag.key] = store.HasKey(flag.key) ? store.GetInt(flag.key) : 0;
  return state;
}

}  // namespace

// Takes the starting point of each later comparison: errors logged and cash moved before the
// monkey began are not held against it, and the paid flags have a state to compare with at the
// first check.
MonkeyInvariants::MonkeyInvariants(Player& player)
    : player_(player),
      log_checked_(player.Events().LogSinceStart().size()),
      scene_(player.Engine().ActiveSceneName()),
      way_out_at_(player.Engine().GetClock().UnscaledNow()),
      cash_at_start_(game::PrefsManager::CashPref()),
      changes_at_start_(game::CashChangesSoFar().applied),
      mission_pays_seen_(game::CashChangesSoFar().mission_pays),
      ads_(player.Engine()),
      last_paid_(PaidState(PaidFlags())) {}

std::string MonkeyInvariants::Check(const ScreenView& screen) {
  // Nothing here clears the mark when the network returns, so a failure report that comes late is
  // still excused. It must be set before CheckLog runs, or the first report after going offline
  // would count as a fault.
  if (engine::Application::InternetReachability() == engine::ReachabilityStatus::NotReachable) went_offline_ = true;
  // The list is built in full, from left to right, before the loop looks at it. So each check runs
  // and updates what it remembers even if an earlier one failed, and the order here decides which
  // failure is reported.
  for (std::string found : {CheckLog(), CheckCash(screen), CheckCashChanges(), CheckTime(screen),
                            CheckPausedWayOut(screen), CheckSounds(), CheckAds(), ads_.Check(), CheckWayOut(screen),
                            CheckUnlocksAndRewardsPaid(), CheckVolumeBack(screen)}) {
    if (!found.empty()) return found;
  }
  return {};
}

void MonkeyInvariants::BeforeLine(const std::string& line) {
  const engine::ScreenOverlays& overlays = player_.Engine().Overlays();
  // Read before the command runs, as the overlay may be gone afterwards. Any other line empties
  // the name, so AfterLine cannot judge by an older ad.
  closing_ad_ = line == "ads close" && IsFullScreenAd(overlays.Top()) ? std::string(overlays.Top()) : std::string();
  if (line == "app pause" && !app_paused_) {
    app_paused_ = true;
    // The record must be made before the pause takes effect, since the volume from before it is
    // what has to come back. If an ad already has the person away, that earlier record stands.
    if (!away_.active) GoAway(panel_);
  }
  if (line == "app resume") app_paused_ = false;
}

// Judges only a close that the command carried out; a refused one leaves the ad up rightly.
// Overlays are compared by name, so an ad with another name coming up in its place is no failure.
std::string MonkeyInvariants::AfterLine(const std::string& line, bool done) {
  if (line != "ads close" || !done || closing_ad_.empty()) return {};
  for (const std::string& overlay : player_.Engine().Overlays().All()) {
    if (overlay == closing_ad_) return fmt::format("the person closed {}, and it is still on screen", closing_ad_);
  }
  return {};
}


// Compares the flags and the cash with those of the last check, and wants the cash to have moved
// by exactly the sum of the flags newly set. If one event sets an unlock at -5000 and a reward of
// +1000, `owed` is -4000, and a balance of 6000 must now be 2000.
std::string MonkeyInvariants::CheckUnlocksAndRewardsPaid() {
  const std::vector<PaidFlag> flags = PaidFlags();
  std::map<std::string, int> now = PaidState(flags);
  // The new state is stored before any return, so each check compares with the one just before it.
  std::map<std::string, int> before = std::exchange(last_paid_, now);
  if (before.empty()) return {};
  int owed = 0;
  std::vector<std::string> set;
  for (const PaidFlag& flag : flags) {
    const bool was = before[flag.key] == 1, is = now[flag.key] == 1;
    if (was && !is) return fmt::format("\"{}\" was taken back after it was paid for", flag.key);
    if (!was && is && !flag.payable) return fmt::format("\"{}\" was set with no shop in the scene to sell it", flag.key);
    if (!was && is) {
      owed += flag.cash;
      set.push_back(fmt::format("\"{}\" ({:+})", flag.key, flag.cash));
    }
  }
  const int moved = now[std::string(kCashKey)] - before[std::string(kCashKey)];
  // A cash move with no flag newly set is not judged here; CheckCashChanges accounts for it.
  if (!set.empty() && moved != owed) {
    return fmt::format("{} set with \"Cash\" moving by {:+}, not {:+}", fmt::join(set, ", "), moved, owed);
  }
  return {};
}

// Keeps the volume together with everything that could give the game a reason to change it. The
// last value tells whether the scene had been running for a while: for a scene first seen at frame
// 100 it is false at frame 101 and true from 102 on.
void MonkeyInvariants::GoAway(const std::string& panel) {
  away_ = Away{true, player_.Engine().App().MasterVolume(), game::PrefsManager::SoundPref(),
                std::string(player_.Engine().ActiveSceneName()), player_.Engine().ActiveScene(), panel,
                player_.Engine().GetClock().TimeScale(),
                player_.Engine().GetClock().FrameCount() > seen_scene_frame_ + 1};
}

// Waits from the moment the person leaves, by an ad or an app pause, until they are wholly back,
// then compares the volume with the recorded one. The comparison is made only if nothing else that
// could move the volume has changed.
std::string MonkeyInvariants::CheckVolumeBack(const ScreenView& screen) {
  if (player_.Engine().ActiveScene() != seen_scene_) {
    seen_scene_ = player_.Engine().ActiveScene();
    seen_scene_frame_ = player_.Engine().GetClock().FrameCount();
  }
  bool ad = false;
  for (const std::string& overlay : player_.Engine().Overlays().All()) ad = ad || IsFullScreenAd(overlay);
  // An ad that came up in this event: the volume as the game left it with the ad shown.
  if (ad && !ad_up_ && !away_.active) GoAway(screen.full_screen_panel);
  ad_up_ = ad;
  panel_ = screen.full_screen_panel;
  // An ad may close while the app is still paused, or the other way round, so all of these must be
  // over before the volume is judged.
  if (!away_.active || ad || app_paused_ || player_.Engine().Suspended()) return {};
  const Away away = away_;
  // Cleared even when the comparison is then skipped, so that the next leaving starts a record of
  // its own.
  away_.active = false;
  // The scene is compared by object as well as by name, so that the same scene loaded again can be
  // told from the one that was left.
  const bool moved_on = player_.Engine().ActiveSceneName() != away.scene ||
                        player_.Engine().ActiveScene() != away.scene_object || screen.full_screen_panel != away.panel ||
                        game::PrefsManager::SoundPref() != away.sound ||
                        player_.Engine().GetClock().TimeScale() != away.time_scale || !away.scene_started;
  const float volume = player_.Engine().App().MasterVolume();
  // The floats are compared exactly: the game has to put back the very value it had, not one close
  // to it.
  if (moved_on || volume == away.volume) return {};
  return fmt::format("the volume is {} after the person came back, not {} as before", volume, away.volume);
}


std::string MonkeyInvariants::CheckCash(const ScreenView& screen) const {
  const engine::PreferenceStore& store = player_.Engine().Preferences();
  // With no stored balance there is nothing to hold the texts against.
  if (!store.HasKey(kCashKey)) return {};
  const int cash = store.GetInt(kCashKey);
  if (cash < 0) return fmt::format("the stored cash is negative: {}", cash);
  for (const CashText& text : screen.cash_texts) {
    long long shown = 0;
    // A text being rewritten ("" and then the balance) is left for the next check.
    if (text.value.empty()) continue;
    // With 1500 stored, a text of "1500" passes, and both "1,500" and "1400" fail.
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
  // Written as a negated range so that a NaN, for which both comparisons are false, fails too.
  if (!(volume >= 0 && volume <= 1)) return fmt::format("the master volume is {}, outside [0, 1]", volume);
  return {};
}

std::string MonkeyInvariants::CheckPausedWayOut(const ScreenView& screen) const {
  engine::Engine& engine = player_.Engine();
  // With an overlay up the person deals with that first, so the game's own controls are judged
  // only once it is gone.
  if (engine.GetClock().TimeScale() != 0 || !engine.Overlays().All().empty()) return {};
  for (const ScreenControl& button : screen.buttons) {
    if (ResumesOrLeaves(*button.object)) return {};
  }
  return fmt::format("the game stands still ({} up) and no control that nothing covers resumes or leaves it",
                     screen.full_screen_panel.empty() ? std::string("no panel") : screen.full_screen_panel);
}

// Keeps two accounts. The balance must equal the starting cash plus the changes applied since:
// from 1000, with `applied` going from 200 to 500, it must be 1300. And each showing of a win
// panel adds one to `unpaid_showings_` while each mission pay takes one off, so after an event it
// may be only 0 or 1.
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
  const std::string_view scene = player_.Engine().ActiveSceneName();
  // Tested before this event's showings and pays are counted, so it speaks of a panel still unpaid
  // at the last check.
  if (unpaid_showings_ > 0 && scene != win_scene_) {
    return "a win panel's scene was left before it paid its mission cash";
  }
  // A new showing first: one event may both show the panel and see it pay (a drive that
  // lasts past the finish's wait and the count's start).
  if (shown && !win_panel_shown_) {
    ++unpaid_showings_;
    win_scene_ = scene;
  }
  // A panel shown and paid within one event gives 0 + 1 - 1 = 0. A pay without a showing to match
  // gives -1, which is how a second pay for the same panel is found.
  unpaid_showings_ -= changes.mission_pays - mission_pays_seen_;
  mission_pays_seen_ = changes.mission_pays;
  if (unpaid_showings_ < 0) return "a win panel's mission cash was paid twice";
  if (unpaid_showings_ > 1) return "a win panel showed again before the last one paid its mission cash";
  win_panel_shown_ = shown;
  return {};
}

std::string MonkeyInvariants::CheckSounds() const {
  std::string found;
  EachObject(player_.Engine(), [&](const engine::SceneObject& object) {
    const auto* sound = object.GetComponent<engine::AudioSource>();
    // A sound that does not loop ends by itself and is left alone. The walk cannot be stopped
    // early, so the test on `found` keeps the first one.
    if (found.empty() && sound && sound->Loop() && sound->IsPlaying() && !object.ActiveInHierarchy()) {
      found = fmt::format("the looping sound {} plays on a hidden object", player_.Paths().DisplayPath(object));
    }
  });
  return found;
}

std::string MonkeyInvariants::CheckWayOut(const ScreenView& screen) {
  engine::Engine& engine = player_.Engine();
  const double now = engine.GetClock().UnscaledNow();
  // A new scene, a control to tap or any overlay starts the wait again, so only an unbroken
  // stretch without all three can reach the limit.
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
  // Other overlays, such as a form, are not counted, though the message lists them all.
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
  // The reports above must open the message; this wording may follow other words, so it is looked
  // for anywhere.
  return message.find(" failed to load") != std::string_view::npos;
}

}  // namespace

std::string MonkeyInvariants::CheckLog() {
  const std::vector<engine::LogEntry>& log = player_.Events().LogSinceStart();
  std::string found;
  // Goes on to the end of the log even after a fault is found, so that the rest of the batch is
  // not read again at the next check.
  for (; log_checked_ < log.size(); ++log_checked_) {
    const engine::LogEntry& entry = log[log_checked_];
    if (entry.level != engine::LogLevel::Error || !found.empty()) continue;
    // Until the network has been away once, these reports are faults like any other error.
    if (went_offline_ && IsPlatformFailureReport(entry.message)) continue;
    found = "an error was logged: " + entry.message;
  }
  return found;
}

}  // namespace app
