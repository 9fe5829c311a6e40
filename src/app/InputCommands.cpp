// Time, a person's input, the application's life and the network.
#include "app/BuiltinCommands.h"
#include "app/Covering.h"
#include "app/Player.h"
#include "app/ScriptError.h"
#include "app/ScriptParser.h"
#include "engine/app/Application.h"
#include "engine/ui/Widgets.h"

#include <fmt/format.h>

#include <memory>

namespace app {

namespace {

using Args = std::vector<std::string>;

void Wait(Player& player, const Args& args) { player.StepSeconds(ParseNonNegative(args[0], "seconds")); }

// Why a person's finger could not work the control now: its own state first, then what covers it.
std::string WhyNotTouchable(Player& player, const engine::SceneObject& object, std::string why) {
  if (!why.empty()) return why;
  if (const std::string cover = CoveredBy(player, object); !cover.empty()) return "covered by " + cover;
  if (player.Engine().Away()) return "the application is paused (in the background)";
  // An empty text means that nothing stands in the way; the callers test for that instead of a
  // separate flag.
  return {};
}

// The button reports its own state itself; a slider's is put together in WhySliderCannotMove. Both
// then go through the same checks for covers and the background.
std::string WhyButtonCannotBeTapped(Player& player, const engine::Button& button) {
  return WhyNotTouchable(player, button.Owner(), button.WhyNotPressable());
}

void Tap(Player& player, const Args& args) {
  engine::SceneObject& object = player.Paths().Resolve(args[0]);
  // Kept as text from the start, because the messages after the frame still need it and the object
  // may be gone by then.
  const std::string path = player.Paths().DisplayPath(object);
  engine::Button* button = object.GetComponent<engine::Button>();
  if (!button) throw ScriptError(fmt::format("cannot tap {}: it has no button", path));
  // This first check refuses at once, before a frame is spent. The one inside the posted call
  // catches what changes between now and delivery.
  if (const std::string why = WhyButtonCannotBeTapped(player, *button); !why.empty()) {
    throw ScriptError(fmt::format("cannot tap {}: {}", path, why));
  }
  // Delivered at the next frame's event step, as a touch is; the button is checked again then.
  auto refused = std::make_shared<std::string>();
  // The handle yields null once the button is destroyed, which a plain pointer could not tell. The
  // reason is held by a shared pointer, so the posted call has a valid place to write it even if
  // this function has already left.
  player.Engine().Post([&player, target = engine::Handle<engine::Button>(button), refused] {
    engine::Button* b = target.Get();
    if (!b) {
      *refused = "it was destroyed before the tap";
      return;
    }
    *refused = WhyButtonCannotBeTapped(player, *b);
    // The tap goes through only if the second check found nothing, for instance no overlay that
    // came up in the same frame.
    if (refused->empty()) b->Tap();
  });
  // The posted call runs inside this step, so the reason can be read only after it.
  player.StepFrame();
  // A late refusal throws just like an early one. The monkey counts a refused control as a failure
  // unless an overlay appeared during the line.
  if (!refused->empty()) throw ScriptError(fmt::format("cannot tap {}: {}", path, *refused));
}

std::string WhySliderCannotMove(Player& player, const engine::SceneObject& object, const engine::Slider& slider) {
  std::string why;
  // The first reason found is the one reported, from the broadest down: a hidden slider is called
  // hidden even if it is also not interactable.
  if (!object.ActiveInHierarchy()) {
    why = "it is hidden";
  } else if (!slider.Interactable()) {
    why = "it is not interactable";
  } else if (!engine::TakesInput(object)) {
    why = "its panel does not take input";
  }
  // Covers and the background are looked at only if the slider's own state gave no reason.
  return WhyNotTouchable(player, object, std::move(why));
}

void Slide(Player& player, const Args& args) {
  engine::SceneObject& object = player.Paths().Resolve(args[0]);
  const std::string path = player.Paths().DisplayPath(object);
  engine::Slider* slider = object.GetComponent<engine::Slider>();
  if (!slider) throw ScriptError(fmt::format("cannot slide {}: it has no slider", path));
  const double value = ParseNumber(args[1], "the slider's value");
  if (const std::string why = WhySliderCannotMove(player, object, *slider); !why.empty()) {
    throw ScriptError(fmt::format("cannot slide {}: {}", path, why));
  }
  // A value outside the range is refused, not clamped, since no finger could drag there. For a
  // range of 0 to 1, 1 passes and 1.01 throws. The monkey's SliderValue keeps its rounded numbers
  // inside the range for this reason.
  if (value < slider->Min() || value > slider->Max()) {
    throw ScriptError(
        fmt::format("cannot slide {} to {}: its range is {} to {}", path, args[1], slider->Min(), slider->Max()));
  }
  auto refused = std::make_shared<std::string>();
  // The value is captured as a copy and its range is not tested again at delivery; only the
  // slider's existence and state are.
  player.Engine().Post([&player, target = engine::Handle<engine::Slider>(slider), value, refused] {
    engine::Slider* s = target.Get();
    if (!s) {
      *refused = "it was destroyed before the slide";
      return;
    }
    *refused = WhySliderCannotMove(player, s->Owner(), *s);
    if (refused->empty()) s->SetValue(static_cast<float>(value));
  });
  // As with a tap, the frame must be stepped before the reason is read.
  player.StepFrame();
  if (!refused->empty()) throw ScriptError(fmt::format("cannot slide {}: {}", path, *refused));
}

double ParsePointerCoordinate(std::string_view text, std::string_view what) {
  const double value = ParseNumber(text, what);
  // Both edges count as valid, and the test comes before the caller narrows the number to a float.
  if (value < 0 || value > PlayerLimits::kMaxPointerCoordinate) {
    throw ScriptError(
        fmt::format("{} must be from 0 to {} pixels: \"{}\"", what, PlayerLimits::kMaxPointerCoordinate, text));
  }
  return value;
}

void Pointer(Player& player, const Args& args) {
  // Left without a value because each branch below either sets it or throws.
  engine::PointerPhase phase;
  if (args[0] == "press") {
    phase = engine::PointerPhase::Press;
  } else if (args[0] == "drag") {
    phase = engine::PointerPhase::Drag;
  } else if (args[0] == "release") {
    phase = engine::PointerPhase::Release;
  } else {
    throw ScriptError(fmt::format("pointer takes press, drag or release, not \"{}\"", args[0]));
  }
  const double x = ParsePointerCoordinate(args[1], "x");
  const double y = ParsePointerCoordinate(args[2], "y");
  // No control is named or looked up here, so a touch that lands on nothing is not an error,
  // unlike a tap on a button that cannot take it.
  player.Engine().PostPointer({phase, static_cast<float>(x), static_cast<float>(y)});
  // Each line is one phase and one frame, so a full drag needs at least three lines: press, drag
  // and release.
  player.StepFrame();
}

// Builds a command that takes no arguments. Its name doubles as its usage text, and the empty
// argument list is dropped before the action is called.
Command Simple(std::string name, std::string help, std::function<void(Player&)> run) {
  return Command{name, name, std::move(help), 0, 0,
                 [run = std::move(run)](Player& player, const Args&) { run(player); }};
}

}  // namespace

void RegisterInputCommands(CommandRegistry& commands) {
  // Used only in the help texts below; a limit of 172800 seconds, for example, would read as 2
  // days.
  const double days = PlayerLimits::kMaxRunSeconds / (24 * 3600);
  commands.Add({"wait", "wait SECONDS",
                fmt::format("steps frames for that much real time (also while the game's time stands still); a "
                            "run steps at most {} days of simulated time in all",
                            days),
                1, 1, Wait});
  // An exact number of frames, whereas `wait` takes a length of time.
  commands.Add({"frames", "frames N", fmt::format("steps N frames (within the run's {} days)", days), 1, 1,
                [](Player& p, const Args& a) { p.StepFrames(ParseCount(a[0], "frames")); }});
  commands.Add({"tap", "tap PATH", "taps a shown, interactable button that nothing covers, then steps one frame", 1, 1,
                Tap});
  commands.Add({"slide", "slide PATH VALUE",
                "moves a slider to VALUE as a person would (same checks as tap), then steps one frame", 2, 2, Slide});
  commands.Add({"pointer", "pointer press|drag|release X Y",
                fmt::format("a touch at X, Y (pixels from the top-left corner, 0 to {}) for what is on top "
                            "there, then steps one frame",
                            PlayerLimits::kMaxPointerCoordinate),
                3, 3, Pointer});

  // Platform events reach the game at the next frame's event step (use "frames 1" to deliver them).
  commands.Add(Simple("app pause", "the application goes to the background",
                      [](Player& p) { p.Engine().PostSuspend(true); }));
  commands.Add(Simple("app resume", "the application comes back from the background",
                      [](Player& p) { p.Engine().PostSuspend(false); }));
  commands.Add(Simple("app focus-lost", "the application loses focus",
                      [](Player& p) { p.Engine().PostFocus(false); }));
  commands.Add(Simple("app focus-gained", "the application gains focus",
                      [](Player& p) { p.Engine().PostFocus(true); }));
  // Ending the run here stops the script at this line, without waiting for a frame to notice the
  // request.
  commands.Add(Simple("app quit", "the application quits; the script ends", [](Player& p) {
    engine::Application::Quit();
    p.EndRun();
  }));
  // Unlike the platform events above, this is set at once, so the next line already finds the
  // network changed without a frame in between.
  commands.Add(Simple("net online", "the internet is reachable", [](Player& p) {
    p.Engine().App().SetReachability(engine::ReachabilityStatus::ReachableViaLocalAreaNetwork);
  }));
  commands.Add(Simple("net offline", "the internet is not reachable", [](Player& p) {
    p.Engine().App().SetReachability(engine::ReachabilityStatus::NotReachable);
  }));
}

}  // namespace app
