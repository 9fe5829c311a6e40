// Time, a person's input, the application's life and the network.
#include "app/BuiltinCommands.h"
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

void Wait(Player& player, const Args& args) {
  const double seconds = ParseNonNegative(args[0], "seconds");
  // Far beyond any scenario; also keeps the frame count within range.
  if (seconds > 1e7) throw ScriptError(fmt::format("wait {} s is too long", args[0]));
  player.StepSeconds(seconds);
}

void Tap(Player& player, const Args& args) {
  engine::SceneObject& object = player.Paths().Resolve(args[0]);
  const std::string path = player.Paths().DisplayPath(object);
  engine::Button* button = object.GetComponent<engine::Button>();
  if (!button) throw ScriptError(fmt::format("cannot tap {}: it has no button", path));
  if (const std::string why = button->WhyNotPressable(); !why.empty()) {
    throw ScriptError(fmt::format("cannot tap {}: {}", path, why));
  }
  // Delivered at the next frame's event step, as a touch is; the button is checked again then.
  auto refused = std::make_shared<std::string>();
  player.Engine().Post([target = engine::Handle<engine::Button>(button), refused] {
    engine::Button* b = target.Get();
    *refused = b ? b->Tap() : "it was destroyed before the tap";
  });
  player.StepFrame();
  if (!refused->empty()) throw ScriptError(fmt::format("cannot tap {}: {}", path, *refused));
}

std::string WhySliderCannotMove(const engine::SceneObject& object, const engine::Slider& slider) {
  if (!object.ActiveInHierarchy()) return "it is hidden";
  if (!slider.Interactable()) return "it is not interactable";
  if (!engine::TakesInput(object)) return "its panel does not take input";
  return engine::CoveredByPlatform();
}

void Slide(Player& player, const Args& args) {
  engine::SceneObject& object = player.Paths().Resolve(args[0]);
  const std::string path = player.Paths().DisplayPath(object);
  engine::Slider* slider = object.GetComponent<engine::Slider>();
  if (!slider) throw ScriptError(fmt::format("cannot slide {}: it has no slider", path));
  const double value = ParseNumber(args[1], "the slider's value");
  if (const std::string why = WhySliderCannotMove(object, *slider); !why.empty()) {
    throw ScriptError(fmt::format("cannot slide {}: {}", path, why));
  }
  if (value < slider->Min() || value > slider->Max()) {
    throw ScriptError(
        fmt::format("cannot slide {} to {}: its range is {} to {}", path, args[1], slider->Min(), slider->Max()));
  }
  auto refused = std::make_shared<std::string>();
  player.Engine().Post([target = engine::Handle<engine::Slider>(slider), value, refused] {
    engine::Slider* s = target.Get();
    if (!s) {
      *refused = "it was destroyed before the slide";
      return;
    }
    *refused = WhySliderCannotMove(s->Owner(), *s);
    if (refused->empty()) s->SetValue(static_cast<float>(value));
  });
  player.StepFrame();
  if (!refused->empty()) throw ScriptError(fmt::format("cannot slide {}: {}", path, *refused));
}

void Pointer(Player& player, const Args& args) {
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
  const double x = ParseNumber(args[1], "x");
  const double y = ParseNumber(args[2], "y");
  player.Engine().PostPointer({phase, static_cast<float>(x), static_cast<float>(y)});
  player.StepFrame();
}

Command Simple(std::string name, std::string help, std::function<void(Player&)> run) {
  return Command{name, name, std::move(help), 0, 0,
                 [run = std::move(run)](Player& player, const Args&) { run(player); }};
}

}  // namespace

void RegisterInputCommands(CommandRegistry& commands) {
  commands.Add({"wait", "wait SECONDS", "steps frames for that much real time (also while the game's time stands still)",
                1, 1, Wait});
  commands.Add({"frames", "frames N", "steps N frames", 1, 1,
                [](Player& p, const Args& a) { p.StepFrames(ParseCount(a[0], "frames")); }});
  commands.Add({"tap", "tap PATH", "taps a shown, interactable button, then steps one frame", 1, 1, Tap});
  commands.Add({"slide", "slide PATH VALUE", "moves a slider to VALUE as a person would, then steps one frame", 2, 2,
                Slide});
  commands.Add({"pointer", "pointer press|drag|release X Y",
                "a touch at X, Y (pixels from the top-left corner), then steps one frame", 3, 3, Pointer});

  // Platform events reach the game at the next frame's event step (use "frames 1" to deliver them).
  commands.Add(Simple("app pause", "the application goes to the background",
                      [](Player& p) { p.Engine().PostSuspend(true); }));
  commands.Add(Simple("app resume", "the application comes back from the background",
                      [](Player& p) { p.Engine().PostSuspend(false); }));
  commands.Add(Simple("app focus-lost", "the application loses focus",
                      [](Player& p) { p.Engine().PostFocus(false); }));
  commands.Add(Simple("app focus-gained", "the application gains focus",
                      [](Player& p) { p.Engine().PostFocus(true); }));
  commands.Add(Simple("app quit", "the application quits; the script ends", [](Player& p) {
    engine::Application::Quit();
    p.EndRun();
  }));
  commands.Add(Simple("net online", "the internet is reachable", [](Player& p) {
    p.Engine().App().SetReachability(engine::ReachabilityStatus::ReachableViaLocalAreaNetwork);
  }));
  commands.Add(Simple("net offline", "the internet is not reachable", [](Player& p) {
    p.Engine().App().SetReachability(engine::ReachabilityStatus::NotReachable);
  }));
}

}  // namespace app
