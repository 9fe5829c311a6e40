// Expectations: each prints "ok: ..." or "FAILED line N: ... — found ...".
#include "app/BuiltinCommands.h"
#include "app/Player.h"
#include "app/ScriptError.h"
#include "app/ScriptParser.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Widgets.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <variant>

namespace app {

namespace {

using Args = std::vector<std::string>;

// Floats are stored in single precision; this absorbs the rounding of "0.1" and the like.
constexpr double kFloatTolerance = 1e-4;

// The name must match in full. An empty name is reported as "no scene" so that the failure line
// does not end in nothing.
void ExpectScene(Player& player, const Args& args) {
  const std::string_view scene = player.Engine().ActiveSceneName();
  player.Expect(scene == args[0], "scene " + args[0], scene.empty() ? "no scene" : std::string(scene));
}

// Explains why an object is not shown. It walks up to the nearest parent that is itself switched
// off: for a button in an active panel under a hidden canvas it names the canvas. An object that
// is off itself is plainly "hidden", whatever its parents are.
std::string HiddenBecause(Player& player, const engine::SceneObject& object) {
  if (!object.ActiveSelf()) return "hidden";
  const engine::SceneObject* o = object.Parent();
  while (o && o->ActiveSelf()) o = o->Parent();
  return o ? fmt::format("hidden (under the hidden {})", player.Paths().DisplayPath(*o)) : "hidden";
}

// Uses the state in the whole hierarchy, not the object's own flag, so an active object under a
// hidden parent fails; HiddenBecause then tells which parent.
void ExpectShown(Player& player, const Args& args) {
  const engine::SceneObject& object = player.Paths().Resolve(args[0]);
  const bool shown = object.ActiveInHierarchy();
  player.Expect(shown, "shown " + args[0], shown ? "shown" : HiddenBecause(player, object));
}

void ExpectHidden(Player& player, const Args& args) {
  const engine::SceneObject& object = player.Paths().Resolve(args[0]);
  player.Expect(!object.ActiveInHierarchy(), "hidden " + args[0], "shown");
}

void ExpectText(Player& player, const Args& args) {
  const engine::SceneObject& object = player.Paths().Resolve(args[0]);
  const engine::Text* text = object.GetComponent<engine::Text>();
  // An object without a text component is a mistake in the script, not a failed expectation, so it
  // throws instead of going through Expect.
  if (!text) throw ScriptError(fmt::format("{} has no text", player.Paths().DisplayPath(object)));
  player.Expect(text->Value() == args[1], fmt::format("text {} {}", args[0], Quote(args[1])), Quote(text->Value()));
}

// Serves both the positive and the negative command through `wanted`. The button is looked for
// first, so an object that has both components is judged by its button.
void ExpectInteractable(Player& player, const Args& args, bool wanted) {
  const engine::SceneObject& object = player.Paths().Resolve(args[0]);
  bool interactable = false;
  if (const auto* button = object.GetComponent<engine::Button>()) {
    interactable = button->Interactable();
  } else if (const auto* slider = object.GetComponent<engine::Slider>()) {
    interactable = slider->Interactable();
  } else {
    throw ScriptError(fmt::format("{} has no button or slider", player.Paths().DisplayPath(object)));
  }
  player.Expect(interactable == wanted, fmt::format("{} {}", wanted ? "interactable" : "not interactable", args[0]),
                interactable ? "interactable" : "not interactable");
}

// Succeeds only if the number takes up the whole text: "3" parses as an int, but "3.0" stops at
// the point and fails, as do an empty text, a leading space and an int out of range.
template <typename T>
bool ParseExactly(std::string_view text, T& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return !text.empty() && ec == std::errc() && ptr == end;
}

// The stored type decides how the script's word is read, so the same word 1 is compared as an int,
// a float or a string. A word that does not parse as the stored type is a failed expectation and
// not a script error.
void ExpectPref(Player& player, const Args& args) {
  const std::string& key = args[0];
  const std::string& wanted = args[1];
  const std::string what = fmt::format("pref {} {}", key, wanted);
  const auto& entries = player.Engine().Preferences().Entries();
  const auto it = entries.find(key);
  // A missing key fails even if the script expects 0 or an empty string; it is not treated as a
  // default value.
  if (it == entries.end()) {
    player.Expect(false, what, "no such key");
    return;
  }
  const engine::PreferenceStore::Value& stored = it->second;
  if (const int* i = std::get_if<int>(&stored)) {
    int value = 0;
    player.Expect(ParseExactly(wanted, value) && value == *i, what, fmt::format("{} (int)", *i));
  } else if (const float* f = std::get_if<float>(&stored)) {
    // Parsed as a double and compared with the widened float, which is why exact equality would
    // not do: 0.1 stored as a float is about 0.1000000015.
    double value = 0;
    // from_chars also accepts "inf" and "nan", hence the isfinite check. The tolerance grows with
    // the wanted value once that exceeds 1: it is 0.0001 for 0.5 and 0.2 for 2000.
    const bool close = ParseExactly(wanted, value) && std::isfinite(value) &&
                       std::fabs(value - static_cast<double>(*f)) <= kFloatTolerance * std::max(1.0, std::fabs(value));
    player.Expect(close, what, fmt::format("{} (float)", *f));
  } else {
    const std::string& s = std::get<std::string>(stored);
    player.Expect(s == wanted, what, Quote(s) + " (string)");
  }
}

// A number of the running game (time scale, master volume) against the script's value.
void ExpectNumber(Player& player, const Args& args, std::string_view what, double actual) {
  double wanted = 0;
  // Here the expected type is known to be a number, so a word that is not a finite one is a script
  // error, unlike in ExpectPref.
  if (!ParseExactly(args[0], wanted) || !std::isfinite(wanted)) {
    throw ScriptError(fmt::format("\"{}\" is not a number", args[0]));
  }
  // The tolerance is absolute here and does not grow with the value. An int such as the quality
  // level arrives widened to double, so "2" and "2.0" both match level 2.
  player.Expect(std::fabs(wanted - actual) <= kFloatTolerance, fmt::format("{} {}", what, args[0]),
                fmt::format("{}", actual));
}

// Searches the messages for a case-sensitive substring; the level is not part of the message, so
// text such as a level name in front of it will not match. Lines already handed out by TakeNewLog
// still count, because LogSinceStart returns the whole log.
void ExpectLog(Player& player, const Args& args) {
  const auto& log = player.Events().LogSinceStart();
  const bool logged = std::any_of(log.begin(), log.end(), [&](const engine::LogEntry& e) {
    return e.message.find(args[0]) != std::string::npos;
  });
  player.Expect(logged, "log " + Quote(args[0]),
                fmt::format("no such line among the {} logged since the start", log.size()));
}

}  // namespace

// The argument counts must cover what the handlers index: ExpectText and ExpectPref read args[1]
// unchecked and so need 2. The lambdas supply the extra parameters of the shared handlers, and
// they read the time scale, volume and quality when the command runs, not at registration.
void RegisterExpectCommands(CommandRegistry& commands) {
  commands.Add({"expect scene", "expect scene NAME", "the active scene is NAME", 1, 1, ExpectScene});
  commands.Add({"expect shown", "expect shown PATH", "the object is shown (active, and every parent too)", 1, 1,
                ExpectShown});
  commands.Add({"expect hidden", "expect hidden PATH", "the object is hidden (it or a parent is not active)", 1, 1,
                ExpectHidden});
  commands.Add({"expect text", "expect text PATH \"TEXT\"", "the object's text is exactly TEXT", 2, 2, ExpectText});
  commands.Add({"expect interactable", "expect interactable PATH", "the button (or slider) is interactable", 1, 1,
                [](Player& p, const Args& a) { ExpectInteractable(p, a, true); }});
  commands.Add({"expect not-interactable", "expect not-interactable PATH",
                "the button (or slider) is not interactable", 1, 1,
                [](Player& p, const Args& a) { ExpectInteractable(p, a, false); }});
  commands.Add({"expect pref", "expect pref KEY VALUE",
                "the store holds VALUE under KEY (compared as the stored int, float or string)", 2, 2, ExpectPref});
  commands.Add({"expect timescale", "expect timescale VALUE", "the game's time scale is VALUE", 1, 1,
                [](Player& p, const Args& a) {
                  ExpectNumber(p, a, "timescale", p.Engine().GetClock().TimeScale());
                }});
  commands.Add({"expect volume", "expect volume VALUE", "the master volume (what every sound is scaled by) is VALUE",
                1, 1, [](Player& p, const Args& a) { ExpectNumber(p, a, "volume", p.Engine().App().MasterVolume()); }});
  commands.Add({"expect quality", "expect quality LEVEL", "the graphics quality level in force is LEVEL", 1, 1,
                [](Player& p, const Args& a) { ExpectNumber(p, a, "quality", p.Engine().App().QualityLevel()); }});
  commands.Add({"expect log", "expect log \"TEXT\"", "a line containing TEXT was logged since the script started", 1,
                1, ExpectLog});
}

}  // namespace app
