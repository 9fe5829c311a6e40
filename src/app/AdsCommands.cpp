// The simulated ads SDK's controls, the person's hand on a full-screen ad, and checks of
// what the SDK shows and how often the game asked for ads.
#include "app/PlatformCommands.h"
#include "app/Player.h"
#include "app/ScriptError.h"
#include "app/ScriptParser.h"
#include "platform/device/SimulatedDevice.h"

#include <fmt/format.h>

namespace app {

namespace {

using Args = std::vector<std::string>;
using platform::AdFormat;
using platform::AdTarget;
using platform::LoadBehaviour;
using Outcome = LoadBehaviour::Outcome;

// Turns the words of a script line into settings of the simulated ads SDK, acts of the person on
// the ad on screen, or expectations reported through Player::Expect. RegisterAdsCommands binds
// each handler to its command name together with the argument counts it accepts, and the handlers
// index args relying on those counts. Setting commands only store a value and run no frame, while
// the person's acts step one frame afterwards. A word a handler does not know raises ScriptError,
// whereas an unmet check goes to Expect with a description of what was found.
platform::AdsSimulation& Ads(Player& player) { return platform::SimulatedDevice::Of(player.Engine()).Ads(); }

// The match is exact, so a misspelt or capitalised word raises an error and is never taken as off.
bool OnOff(const std::string& word, std::string_view what) {
  if (word == "on") return true;
  if (word == "off") return false;
  throw ScriptError(fmt::format("{} takes on or off, not \"{}\"", what, word));
}

// Callers that deal only with full-screen ads pass false for banner_allowed: "banner" is then
// refused like an unknown word, and the message leaves it out of the choices.
AdFormat Format(const std::string& word, bool banner_allowed) {
  const std::optional<AdFormat> format = platform::ParseFormat(word);
  // The empty test comes first, so the optional is dereferenced only when it holds a format.
  if (!format || (!banner_allowed && *format == AdFormat::Banner)) {
    throw ScriptError(fmt::format("unknown ad format \"{}\" (interstitial, rewarded, app-open{})", word,
                                  banner_allowed ? ", banner" : ""));
  }
  return *format;
}

void Fill(Player& player, const Args& args) {
  // Read before SetLoad is called, so a bad switch word leaves the load setting as it was.
  const bool fill = OnOff(args[1], "ads fill");
  Ads(player).Settings().SetLoad(AdTarget::Parse(args[0]), {fill ? Outcome::Fill : Outcome::NoFill, ""});
}

void Latency(Player& player, const Args& args) {
  // C++ leaves open which of the two words is parsed first, but both are parsed before SetLatency
  // runs.
  Ads(player).Settings().SetLatency(AdTarget::Parse(args[0]), ParseNonNegative(args[1], "seconds"));
}

// Finds KIND in the table, checks whether it may carry a text, then stores the outcome through the
// same SetLoad that Fill uses. The text is required for message, refused for no-message and
// no-object, and optional for with-ad, throws and throws-java.
void Fail(Player& player, const Args& args) {
  static const std::pair<const char*, Outcome> kinds[] = {
      {"message", Outcome::Failure},     {"no-message", Outcome::FailureWithoutMessage},
      {"no-object", Outcome::NoFailureObject}, {"with-ad", Outcome::AdAndFailure},
      {"throws", Outcome::Throws},       {"throws-java", Outcome::ThrowsJava},
  };
  const std::string& kind = args[1];
  for (const auto& [name, outcome] : kinds) {
    if (kind != name) continue;
    const std::string message = args.size() > 2 ? args[2] : "";
    // An explicit "" is refused as well as a missing text: both leave message empty, and an empty
    // failure text has its own kind, no-message.
    if (outcome == Outcome::Failure && message.empty()) {
      throw ScriptError("ads fail TARGET message needs the message");
    }
    // Tests the number of words, not the text, so even an explicit "" after no-message or
    // no-object is an error.
    if ((outcome == Outcome::FailureWithoutMessage || outcome == Outcome::NoFailureObject) && args.size() > 2) {
      throw ScriptError(fmt::format("ads fail TARGET {} takes no message", kind));
    }
    // Reached only when the kind and its text fit together, so a rejected command changes no
    // setting.
    Ads(player).Settings().SetLoad(AdTarget::Parse(args[0]), {outcome, message});
    return;
  }
  throw ScriptError(fmt::format(
      "ads fail takes message, no-message, no-object, with-ad, throws or throws-java, not \"{}\"", kind));
}

// The local Outcome hides the load outcome of the same name: shows have their own set of results.
// For example, rewarded at-once "Busy" stores FailsAtOnce with the text Busy, and without the
// third word the text is empty.
void FailShow(Player& player, const Args& args) {
  using Outcome = platform::ShowBehaviour::Outcome;
  static constexpr std::pair<std::string_view, Outcome> kKinds[] = {
      {"on", Outcome::Fails}, {"at-once", Outcome::FailsAtOnce}, {"throws", Outcome::Throws}, {"off", Outcome::Shows}};
  for (const auto& [kind, outcome] : kKinds) {
    if (args[1] != kind) continue;
    // A show that succeeds has no failure to describe, so a text after off is taken as a mistake
    // in the script.
    if (outcome == Outcome::Shows && args.size() > 2) throw ScriptError("ads fail-show TARGET off takes no message");
    Ads(player).Settings().SetShow(AdTarget::Parse(args[0]), {outcome, args.size() > 2 ? args[2] : ""});
    return;
  }
  throw ScriptError(fmt::format("ads fail-show takes on, at-once, throws or off, not \"{}\"", args[1]));
}

void Person(Player& player, const Args& args) {
  if (args[0] != "auto" && args[0] != "manual") {
    throw ScriptError(fmt::format("ads person takes auto or manual, not \"{}\"", args[0]));
  }
  // The check above leaves only two words, so anything but manual here is auto.
  Ads(player).Settings().viewer.manual = args[0] == "manual";
}

// The person's hand on the ad on screen; one frame follows, as after a tap.
void Hand(Player& player, bool (platform::AdsSimulation::*act)(), std::string_view what) {
  // The act itself runs inside this condition. When it returns false the error is thrown before
  // StepFrame, so a refused act advances no time.
  if (!(Ads(player).*act)()) throw ScriptError(fmt::format("cannot {}: {}", what, "no full-screen ad is on screen"));
  player.StepFrame();
}

// Checks each precondition by itself, unlike Hand, so that the script learns which one failed. A
// frame runs only after the reward was earned.
void Reward(Player& player, const Args&) {
  platform::AdsSimulation& ads = Ads(player);
  const platform::FullScreenAd* ad = ads.Showing();
  if (!ad) throw ScriptError("cannot earn a reward: no full-screen ad is on screen");
  if (ad->Format() != AdFormat::Rewarded) throw ScriptError("cannot earn a reward: the ad on screen is not rewarded");
  // An ad is showing and it is rewarded by this point, so a false result is reported as a second
  // reward for the same show.
  if (!ads.EarnReward()) throw ScriptError("cannot earn a reward: this ad's reward was already earned");
  player.StepFrame();
}

void Adapter(Player& player, const Args& args) {
  // Must stay a reference: a copy would take the changes below and lose them on return.
  auto& adapters = Ads(player).Settings().adapters;
  if (args[1] == "ready") {
    adapters[args[0]] = platform::AdapterState::Ready;
  } else if (args[1] == "not-ready") {
    adapters[args[0]] = platform::AdapterState::NotReady;
  } else if (args[1] == "absent") {
    // Removes the entry instead of storing a state, which keeps an absent adapter distinct from
    // one listed as not ready.
    adapters.erase(args[0]);
  } else {
    throw ScriptError(fmt::format("ads adapter takes ready, not-ready or absent, not \"{}\"", args[1]));
  }
}

void AppEffectCommand(Player& player, const Args& args) {
  using platform::AppEffect;
  static const std::pair<const char*, AppEffect> effects[] = {
      {"none", AppEffect::None}, {"focus", AppEffect::Focus}, {"pause", AppEffect::Pause},
      {"background", AppEffect::Background}};
  for (const auto& [name, effect] : effects) {
    if (args[0] == name) {
      Ads(player).Settings().app_effect = effect;
      // Leaves at the first match; running off the end of the table means the word is unknown.
      return;
    }
  }
  throw ScriptError(fmt::format("ads app-effect takes none, focus, pause or background, not \"{}\"", args[0]));
}

void Notifier(Player& player, const Args& args) {
  using platform::NotifierTiming;
  static const std::pair<const char*, NotifierTiming> timings[] = {{"phone", NotifierTiming::Phone},
                                                                   {"before", NotifierTiming::Before},
                                                                   {"after", NotifierTiming::After},
                                                                   {"off", NotifierTiming::Off}};
  for (const auto& [name, timing] : timings) {
    if (args[0] == name) {
      // Stored for the simulation to use; the command itself causes no trip to the background.
      Ads(player).Settings().notifier = timing;
      return;
    }
  }
  throw ScriptError(fmt::format("ads notifier takes phone, before, after or off, not \"{}\"", args[0]));
}

void ExpectAd(Player& player, const Args& args) {
  const bool any = args[0] == "any";
  // With any, the format is a placeholder that is never compared. Otherwise Format refuses banner,
  // which is not a full-screen ad.
  const AdFormat wanted = any ? AdFormat::Interstitial : Format(args[0], false);
  if (args[1] != "shown" && args[1] != "none") {
    throw ScriptError(fmt::format("expect ad takes shown or none, not \"{}\"", args[1]));
  }
  const platform::AdsSimulation& ads = Ads(player);
  // Showing() alone is not enough: the ad counts only while OnScreen() is true too.
  const platform::FullScreenAd* ad = ads.OnScreen() ? ads.Showing() : nullptr;
  const bool matches = ad && (any || ad->Format() == wanted);
  const std::string found = ad ? fmt::format("{} ad shown", platform::FormatName(ad->Format())) : "no ad shown";
  // none means no ad of the wanted format. With an interstitial on screen, "rewarded none" passes
  // (false == false), while "any none" fails and reports the interstitial.
  player.Expect(matches == (args[1] == "shown"), fmt::format("ad {} {}", args[0], args[1]), found);
}

// Tests run from what is seen to why it is not: a visible view is shown, one the game has not
// shown is plainly hidden, and only a view meant to be seen has its load status given as the
// reason.
std::string DescribeView(const platform::AdBannerView& view) {
  if (view.Visible()) return "shown";
  if (!view.IsShown()) return "hidden";
  switch (view.GetStatus()) {
    case platform::AdBannerView::Status::Created: return "hidden (not loaded)";
    case platform::AdBannerView::Status::Loading: return "hidden (loading)";
    case platform::AdBannerView::Status::Failed: return "hidden (failed to load)";
    // Loaded and shown but still not visible: no load reason applies, so the plain answer below is
    // used.
    case platform::AdBannerView::Status::Loaded: break;
  }
  return "hidden";
}

void ExpectBanner(Player& player, const Args& args) {
  const std::string& state = args[1];
  if (state != "shown" && state != "hidden" && state != "absent") {
    throw ScriptError(fmt::format("expect banner takes shown, hidden or absent, not \"{}\"", state));
  }
  // A word that names no corner is taken as an ad unit id and compared exactly.
  const std::optional<platform::AdScreenCorner> corner = platform::ParseCorner(args[0]);
  std::shared_ptr<const platform::AdBannerView> view;
  for (const auto& v : Ads(player).Banners()) {
    if (corner ? v->Corner() == *corner : v->UnitId() == args[0]) view = v;  // the newest one
  }
  const std::string found = view ? DescribeView(*view) : "absent";
  // shown and hidden both need a view to exist. One still loading passes hidden (false == false)
  // and fails shown; with no view at all, only absent passes.
  const bool passed = state == "absent" ? !view : view && (state == "shown") == view->Visible();
  player.Expect(passed, fmt::format("banner {} {}", args[0], state), found);
}

void ExpectLoads(Player& player, const Args& args) {
  const AdFormat format = Format(args[0], true);
  // Banners load too, so this check allows their format. The count must match exactly, not be
  // reached or passed; the int is widened for the comparison, so a large wanted number is not cut
  // down.
  const long long wanted = ParseCount(args[1], "loads");
  const int loads = Ads(player).LoadCount(format);
  player.Expect(loads == wanted, fmt::format("loads {} {}", args[0], args[1]), std::to_string(loads));
}

}  // namespace

// The two numbers in each entry are the fewest and most words after the command name. Handlers
// read args[0] and args[1] unchecked and test the size only for an optional third word, so the
// counts must change together with the handler.
void RegisterAdsCommands(CommandRegistry& commands) {
  // TARGET: all, a format (banner, interstitial, rewarded, app-open) or an ad unit id.
  commands.Add({"ads fill", "ads fill TARGET on|off",
                "loads for TARGET (all, a format or an ad unit id) give an ad, or fail with \"No fill.\"", 2, 2, Fill});
  commands.Add({"ads latency", "ads latency TARGET SECONDS",
                "loads for TARGET take that long (real time: also while the game's time stands still)", 2, 2,
                Latency});
  commands.Add({"ads fail", "ads fail TARGET KIND [\"TEXT\"]",
                "loads for TARGET fail; KIND: message \"TEXT\", no-message, no-object (neither ad nor failure), with-ad "
                "(an ad and a failure), throws, throws-java (the load call throws)",
                2, 3, Fail});
  commands.Add({"ads fail-show", "ads fail-show TARGET on|at-once|throws|off [\"TEXT\"]",
                "shows of TARGET's ads fail with TEXT: reported at the next event step (on), reported inside the "
                "show call (at-once), or the show call throws (throws); off: they show again",
                2, 3, FailShow});
  commands.Add({"ads person", "ads person auto|manual",
                "auto: the person closes a full-screen ad after 5 s (app-open 4 s) and watches a rewarded ad to its "
                "reward at 10 s, closing it at 11 s; manual: only the script's ads close/click/reward",
                1, 1, Person});
  // Hand takes an act and a wording besides the player, so a lambda fits it to the handler's
  // signature; Reward has that signature already.
  commands.Add({"ads close", "ads close", "the person closes the full-screen ad on screen, then one frame", 0, 0,
                [](Player& p, const Args&) { Hand(p, &platform::AdsSimulation::Close, "close the ad"); }});
  commands.Add({"ads click", "ads click", "the person clicks the full-screen ad on screen, then one frame", 0, 0,
                [](Player& p, const Args&) { Hand(p, &platform::AdsSimulation::Click, "click the ad"); }});
  commands.Add({"ads reward", "ads reward",
                "the person earns the reward of the rewarded ad on screen (once a show), then one frame", 0, 0,
                Reward});
  commands.Add({"ads adapter", "ads adapter NAME ready|not-ready|absent",
                "the state the SDK's initialisation reports for a mediation adapter", 2, 2, Adapter});
  commands.Add({"ads app-effect", "ads app-effect none|focus|pause|background",
                "what a full-screen ad does to the application (default pause: focus lost and paused until the "
                "close; background: the app-visibility notifier reports it too)",
                1, 1, AppEffectCommand});
  commands.Add({"ads notifier", "ads notifier phone|before|after|off",
                "when the app-visibility notifier reports a trip to the background, against the application's own "
                "pause and resume (default phone: background after the pause, foreground before the resume)",
                1, 1, Notifier});
  commands.Add({"expect ad", "expect ad FORMAT|any shown|none", "a full-screen ad of FORMAT is on screen / is not", 2,
                2, ExpectAd});
  commands.Add({"expect banner", "expect banner CORNER|UNIT shown|hidden|absent",
                "the banner view at CORNER (top-left, top-right, bottom-left, bottom-right) or of UNIT is seen, "
                "exists unseen (hidden, loading or failed) or does not exist",
                2, 2, ExpectBanner});
  commands.Add({"expect loads", "expect loads FORMAT N", "the game has asked for N loads of FORMAT since the start",
                2, 2, ExpectLoads});
}

}  // namespace app
