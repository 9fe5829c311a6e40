#include "app/Monkey.h"

#include "app/Player.h"
#include "app/ScriptError.h"
#include "app/ScriptParser.h"
#include "engine/render/Camera.h"

#include <fmt/format.h>

#include <algorithm>
#include <sstream>

namespace app {

namespace {

// How many of the last lines a failure lists.
constexpr size_t kRecentLines = 40;
// No event steps longer than this (a drive, a walk, a trip away with its wait).
constexpr double kLongestEventSeconds = 20;

bool IsAd(std::string_view overlay) { return overlay.ends_with(" ad"); }

std::string Seconds(double seconds) { return fmt::format("{:.2f}", seconds); }

// A slider value as the script writes it, kept inside the range after rounding.
std::string SliderValue(double min, double max, double value) {
  double rounded = std::clamp(std::round(value * 1000) / 1000, min, max);
  std::string text = fmt::format("{:.3f}", rounded);
  if (ParseNumber(text, "value") < min || ParseNumber(text, "value") > max) text = fmt::format("{}", min);
  return text;
}

std::string Point(std::string_view phase, double x, double y) {
  const double w = engine::Screen::Width(), h = engine::Screen::Height();
  return fmt::format("pointer {} {:.0f} {:.0f}", phase, std::clamp(x, 0.0, w), std::clamp(y, 0.0, h));
}

}  // namespace

std::uint64_t MonkeyRandom::Next() {
  // SplitMix64: the same numbers on every platform and standard library.
  std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

int MonkeyRandom::Below(int count) { return static_cast<int>(Next() % static_cast<std::uint64_t>(count)); }

double MonkeyRandom::Between(double min, double max) {
  return min + (max - min) * static_cast<double>(Next() >> 11) * 0x1.0p-53;
}

Monkey::Monkey(Player& player, std::uint32_t seed, long long first_event, std::string replay,
               MonkeyCoverage& coverage)
    : player_(player),
      seed_(seed),
      random_(seed),
      first_event_(first_event),
      replay_(std::move(replay)),
      invariants_(player),
      coverage_(coverage),
      reach_(player, random_, coverage) {}

MonkeyReport Monkey::Run(long long events) {
  MonkeyReport report;
  bool limited = false;
  for (long long i = 0; i < events; ++i) {
    if (player_.Ended()) {
      report.quit = true;
      break;
    }
    // Nothing steps past the run's limit of simulated time: the walk ends there.
    if (player_.FramesLeft() < player_.Engine().FramesFor(kLongestEventSeconds)) {
      limited = true;
      break;
    }
    const long long number = first_event_ + i;
    reach_.Observe();
    const ScreenView before = ReadScreen(player_);
    reach_.SeeControls(before.buttons);
    const bool overlay_before = !player_.Engine().Overlays().All().empty();
    for (const std::string& line : Choose(before)) {
      recent_.push_back(fmt::format("{:6}  {}", number, line));
      if (recent_.size() > kRecentLines) recent_.pop_front();
      if (line.starts_with("tap ") || line.starts_with("slide ")) {
        coverage_.Tapped(MonkeyCoverage::Key(player_, SplitScriptLine(line)[1]));
      }
      invariants_.BeforeLine(line);
      const std::string refused = Act(line);
      if (const std::string broken = invariants_.AfterLine(line, refused.empty()); !broken.empty()) {
        Fail(number, broken);
        report.failed = true;
        report.events = i + 1;
        return report;
      }
      if (refused.empty()) {
        if (line == "net offline") offline_ = true;
        if (line == "net online") offline_ = false;
        continue;
      }
      const bool control = line.starts_with("tap ") || line.starts_with("slide ");
      // A control the screen showed as usable must take its tap, unless the platform put an
      // overlay over it in the very frame the tap was delivered (a person loses that race too).
      const bool overlay_came = !overlay_before && !player_.Engine().Overlays().All().empty();
      if (control && !overlay_came) {
        Fail(number, fmt::format("a control shown as usable refused its touch: {}", refused));
        report.failed = true;
        report.events = i + 1;
        return report;
      }
      player_.Events().Event(fmt::format("monkey: not done: {}", refused));
      if (player_.Ended()) break;
    }
    report.events = i + 1;
    if (const std::string broken = invariants_.Check(ReadScreen(player_)); !broken.empty()) {
      Fail(number, broken);
      report.failed = true;
      return report;
    }
  }
  const long long last = first_event_ + report.events - 1;
  player_.Expect(true,
                 fmt::format("monkey (seed {}): events {} to {}, every invariant held{}", seed_, first_event_, last,
                             report.quit ? "; the game quit" : limited ? "; the run's time limit is reached" : ""),
                 "");
  return report;
}

std::vector<std::string> Monkey::Choose(const ScreenView& screen) {
  engine::Engine& engine = player_.Engine();
  const std::string_view overlay = engine.Overlays().Top();
  const double short_wait = random_.Chance(0.8) ? random_.Between(0.05, 1.0) : random_.Between(1.0, 5.0);
  // Away from the game (an ad clicked through to the browser): a person comes back to it.
  if (overlay.empty() && engine.Suspended()) return {"wait " + Seconds(short_wait), "app resume", "frames 1"};
  if (!overlay.empty()) {
    // Only the overlay takes touches; a person answers it or waits.
    if (random_.Chance(0.5)) return {"wait " + Seconds(short_wait)};
    if (IsAd(overlay)) {
      static const char* const kAdActions[] = {"ads close", "ads click", "ads reward"};
      return {kAdActions[random_.Below(3)]};
    }
    if (overlay.find("consent") != std::string_view::npos) {
      return {random_.Chance(0.5) ? "consent accept" : "consent dismiss"};
    }
    return {"wait " + Seconds(short_wait)};
  }

  enum Kind { kTap, kSteer, kSlide, kPad, kTouchAnywhere, kWait, kFrames, kDrive, kBrake, kWalk, kTrip, kFocus, kNet };
  struct Choice {
    Kind kind;
    int weight;
  };
  // Where the world has places to go to, most events go toward one (a person playing, not
  // only poking at the screen).
  const bool can_steer = screen.full_screen_panel.empty() && reach_.CanSteer();
  // The pedals are only at hand in a car, with no panel over the screen (an objective, a
  // pause: the in-car controls are not there then).
  const bool in_car = screen.full_screen_panel.empty() && reach_.InCar();
  // In a world (a scene the person walks or drives in), taps come as often as the screen has
  // something new, so that a person with nothing to do (a cut-scene running) mostly watches,
  // and one on the way to what draws them (a mission's start or finish, a car) keeps to it;
  // a full-screen panel there is answered, and so is every menu. A control the place just
  // reached offers draws a tap as much as anything else.
  const bool fresh = reach_.AnyFresh(screen.buttons);
  const int tap_weight = screen.buttons.empty()                                  ? 0
                         : fresh                                                 ? 70
                         : !screen.full_screen_panel.empty() || !reach_.InWorld() ? 40
                         : std::max(!can_steer ? 0 : reach_.Drawn() ? 1 : 4, static_cast<int>(40 * reach_.Novelty(screen.buttons)));
  const Choice choices[] = {
      {kTap, tap_weight},
      // With what a place offers on screen, a person taps it rather than walk on.
      {kSteer, !can_steer ? 0 : fresh ? 10 : 70},
      {kSlide, screen.sliders.empty() ? 0 : 6},
      {kPad, screen.pads.empty() ? 0 : 6},
      {kTouchAnywhere, 3},
      {kWait, 14},
      {kFrames, 5},
      {kDrive, in_car ? 5 : 0},
      {kBrake, in_car ? 1 : 0},
      {kWalk, 5},
      {kTrip, 2},
      {kFocus, 2},
      {kNet, 3},
  };
  int total = 0;
  for (const Choice& c : choices) total += c.weight;
  int pick = random_.Below(total);
  Kind kind = kWait;
  for (const Choice& c : choices) {
    if (pick < c.weight) {
      kind = c.kind;
      break;
    }
    pick -= c.weight;
  }
  const double w = engine::Screen::Width(), h = engine::Screen::Height();
  switch (kind) {
    case kTap:
      return {"tap " + reach_.PickControl(screen.buttons).path};
    case kSteer:
      if (std::vector<std::string> lines = reach_.Steer(screen); !lines.empty()) return lines;
      return {"wait " + Seconds(short_wait)};
    case kSlide: {
      const ScreenControl& control = screen.sliders[random_.Below(static_cast<int>(screen.sliders.size()))];
      const auto* slider = control.object->GetComponent<engine::Slider>();
      return {fmt::format("slide {} {}", control.path,
                          SliderValue(slider->Min(), slider->Max(), random_.Between(slider->Min(), slider->Max())))};
    }
    case kPad: {
      const TouchPad& pad = screen.pads[random_.Below(static_cast<int>(screen.pads.size()))];
      const double cx = pad.x + pad.width / 2, cy = pad.y + pad.height / 2;
      std::vector<std::string> lines{Point("press", cx, cy)};
      for (int drags = 1 + random_.Below(4); drags > 0; --drags) {
        lines.push_back(Point("drag", cx + random_.Between(-pad.width, pad.width),
                              cy + random_.Between(-pad.height, pad.height)));
        if (random_.Chance(0.5)) lines.push_back("wait " + Seconds(random_.Between(0.05, 1.5)));
      }
      lines.push_back(Point("release", cx, cy));
      return lines;
    }
    case kTouchAnywhere: {
      const double x = random_.Between(0, w), y = random_.Between(0, h);
      return {Point("press", x, y), Point("release", x, y)};
    }
    case kWait:
      return {"wait " + Seconds(short_wait)};
    case kFrames:
      return {fmt::format("frames {}", 1 + random_.Below(10))};
    case kDrive:
      return {fmt::format("drive {} {:.2f} {:.2f}", Seconds(random_.Between(0.2, 3)), random_.Between(-1, 1),
                          random_.Between(-1, 1))};
    case kBrake:
      return {"brake " + Seconds(random_.Between(0.2, 2))};
    case kWalk:
      return {fmt::format("walk {} {:.2f} {:.2f}", Seconds(random_.Between(0.2, 3)), random_.Between(-1, 1),
                          random_.Between(-1, 1))};
    case kTrip:
      return {"app pause", "wait " + Seconds(short_wait), "app resume", "frames 1"};
    case kFocus:
      return {"app focus-lost", "wait " + Seconds(short_wait), "app focus-gained", "frames 1"};
    case kNet:
      return {offline_ ? "net online" : "net offline"};
  }
  return {"wait " + Seconds(short_wait)};
}

std::string Monkey::Act(const std::string& line) {
  player_.Events().Event("> " + line);
  try {
    const std::vector<std::string> words = SplitScriptLine(line);
    size_t name_words = 0;
    const Command* command = player_.Catalog().commands.Find(words, &name_words);
    if (!command) return fmt::format("the player has no command \"{}\"", line);
    const std::vector<std::string> args(words.begin() + static_cast<std::ptrdiff_t>(name_words), words.end());
    command->run(player_, args);
  } catch (const ScriptError& error) {
    return error.what();
  }
  if (player_.Engine().App().QuitRequested()) player_.EndRun();
  return {};
}

void Monkey::Fail(long long event, const std::string& what) {
  player_.Expect(false, fmt::format("monkey (seed {}): every invariant holds", seed_),
                 fmt::format("after event {}: {}", event, what));
  player_.Detail(fmt::format("replay: {} {}", replay_, event));
  player_.Detail("the events that led to it (number, script line):");
  for (const std::string& line : recent_) player_.Detail(line);
}

namespace {

std::uint32_t LifeSeed(std::uint32_t seed, int life) {
  if (life == 0) return seed;
  MonkeyRandom mix((static_cast<std::uint64_t>(seed) << 32) | static_cast<std::uint32_t>(life));
  return static_cast<std::uint32_t>(mix.Next());
}

}  // namespace

int RunMonkey(const PlayerOptions& options, std::uint32_t seed, long long events, std::ostream& out,
              const std::string* set_up) {
  std::string replay = fmt::format("stuntdrive --monkey {}", seed);
  if (options.seed != 0) replay += fmt::format(" --seed {}", options.seed);
  if (options.fps != 60) replay += fmt::format(" --fps {}", options.fps);
  if (options.prefs_path) replay += " --prefs FILE (as it was at the start)";
  if (set_up) replay += " --from FILE";
  replay += " --events";
  MonkeyCoverage coverage;
  int status = 0;
  long long made = 0;
  for (int life = 0; made < events; ++life) {
    MonkeyReport report;
    bool set_up_failed = false;
    PlayerOptions life_options = options;
    life_options.locate_line = [](int) { return std::string("--monkey"); };
    life_options.before_script = [&](Player& player) {
      if (life == 0 && set_up) {
        life_options.locate_line = [](int) { return std::string("--from"); };
        std::istringstream lines(*set_up);
        int number = 0;
        for (std::string line; !player.Ended() && std::getline(lines, line);) player.RunLine(++number, line);
        life_options.locate_line = [](int) { return std::string("--monkey"); };
        set_up_failed = player.ExitStatus() != 0 || player.Ended();
        if (set_up_failed) return;
      }
      Monkey monkey(player, LifeSeed(seed, life), made + 1, replay, coverage);
      report = monkey.Run(events - made);
    };
    std::istringstream nothing;
    status = std::max(status, RunScript(life_options, nothing, out));
    made += report.events;
    if (set_up_failed || report.failed || !report.quit || report.events == 0) break;
  }
  coverage.Print(out);
  return status;
}

}  // namespace app
