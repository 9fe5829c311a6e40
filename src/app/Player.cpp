/*
 * Runs a whole script against a new engine and prints the results. RunScript checks the options,
 * builds the engine and what hangs on it in an order their lifetimes depend on, loads the first
 * scene and hands over to Player::Run. Run passes each line to RunLine, whose command handlers
 * work through the Player's stepping and result methods. Those share one frame budget for the run,
 * the counters behind the exit status, and ended_, which stops the line loop and the frame loops
 * alike.
 */
#include "app/Player.h"

#include "app/PlatformCommands.h"
#include "app/ScriptError.h"
#include "app/ScriptParser.h"
#include "engine/core/ProcessWideReset.h"
#include "engine/prefs/PreferenceStore.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <thread>

namespace app {

namespace {
// The width of "[   9.50] ": result details line up under the text of their result.
constexpr int kPrefixWidth = 10;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
}  // namespace

int RunScript(const PlayerOptions& options, std::istream& script, std::ostream& out) {
  // Written as a negated range so that NaN, which fails every comparison, is refused too. It also
  // keeps 1.0 / fps below finite.
  if (!(options.fps >= PlayerLimits::kMinFps && options.fps <= PlayerLimits::kMaxFps)) {
    out << fmt::format("error: the frame rate must be from {} to {} frames per second, not {}\n",
                       PlayerLimits::kMinFps, PlayerLimits::kMaxFps, options.fps);
    return 2;
  }
  // A run is one process of the application. Runs that share this process (the tests, the
  // monkey's lives) each start from the values a new process starts with.
  engine::ProcessWideReset::NewProcess();
  // Declared first so that it outlives the engine: behaviours may still save as they are torn down.
  std::unique_ptr<engine::PreferenceStore> store;
  engine::Engine engine(engine::Engine::Settings{1.0 / options.fps, options.seed});
  EventPrinter events(engine, out, options.quiet);
  store = options.prefs_path ? engine::PreferenceStore::Open(*options.prefs_path)
                             : engine::PreferenceStore::OpenInMemory();
  engine.SetPreferences(store.get());
  // The device is configured before the first scene loads, so the scene starts with the chosen
  // remote values in place.
  if (std::string error; !SetUpDevice(engine, options, &error)) {
    out << "error: " << error << '\n';
    return 2;
  }
  const DeviceEventsPrintout device_events(engine, events);
  if (options.register_scenes) options.register_scenes(engine);
  const PlayerCatalog catalog = MakePlayerCatalog();
  Player player(engine, events, catalog, options, out);
  if (!engine.LoadSceneNow(options.first_scene)) {
    out << fmt::format("error: the first scene \"{}\" could not be loaded\n", options.first_scene);
    return 2;
  }
  // Ends the load the way StepFrame ends a frame, before any script line runs.
  events.EndFrame();
  if (options.before_script) options.before_script(player);
  return player.Run(script);
}

// The catalog and options are kept by reference and must outlive the player. The frame budget is
// the time limit divided by the frame length: 864000 s at 60 frames per second gives 51840000
// frames.
Player::Player(engine::Engine& engine, EventPrinter& events, const PlayerCatalog& catalog,
               const PlayerOptions& options, std::ostream& out)
    : engine_(engine),
      events_(events),
      paths_(engine),
      catalog_(catalog),
      options_(options),
      out_(out),
      max_frames_(std::llround(options.max_run_seconds / engine.FrameSecondsSetting())) {}

int Player::Run(std::istream& script) {
  const bool prompting = !options_.prompt.empty();
  std::string text;
  int number = 0;
  while (!ended_) {
    if (prompting) out_ << options_.prompt << std::flush;
    // A last line without a newline still runs; only a read that yields nothing ends the loop.
    if (!std::getline(script, text)) {
      if (prompting) out_ << '\n';
      break;
    }
    // An editor's byte-order mark before the first line is no part of the script.
    if (number == 0 && text.rfind(kByteOrderMark, 0) == 0) text.erase(0, kByteOrderMark.size());
    // Blank lines are counted too, so the numbers match those of the script's text.
    RunLine(++number, text);
    if (prompting) out_ << std::flush;
  }
  events_.Finish();
  Result(fmt::format("done: {} expectations passed, {} failed, {} script errors", passed_, failed_, errors_));
  out_ << std::flush;
  return ExitStatus();
}

void Player::RunLine(int number, std::string_view line) {
  // Set before anything can throw, because LineLabel reads it for error and failure messages.
  line_ = number;
  try {
    const std::vector<std::string> words = SplitScriptLine(line);
    if (words.empty()) return;
    // Find sets this to the number of words in the command's name. For "expect vibrations 3" it is
    // 2, which leaves "3" as the only argument.
    size_t name_words = 0;
    const Command* command = catalog_.commands.Find(words, &name_words);
    if (!command) {
      // A first word that begins two-word commands gets the list of what may follow it; any other
      // is reported as unknown.
      const std::vector<std::string> subs = catalog_.commands.SubcommandsOf(words[0]);
      if (subs.empty()) throw ScriptError(fmt::format("unknown command \"{}\"", words[0]));
      throw ScriptError(fmt::format("\"{}\" needs one of: {}", words[0], fmt::join(subs, ", ")));
    }
    const std::vector<std::string> args(words.begin() + static_cast<std::ptrdiff_t>(name_words), words.end());
    if (static_cast<int>(args.size()) < command->min_args || static_cast<int>(args.size()) > command->max_args) {
      throw ScriptError(fmt::format("wrong number of arguments; usage: {}", command->usage));
    }
    // The line itself, so that the printout reads as what was done and what followed (at a
    // prompt the person has just typed it).
    if (options_.prompt.empty()) {
      // A word was found, so the line has a character to start from. The loop below also drops the
      // "\r" that getline leaves on lines ending in "\r\n".
      std::string_view shown = line.substr(line.find_first_not_of(" \t"));
      while (!shown.empty() && (shown.back() == '\r' || shown.back() == ' ' || shown.back() == '\t')) {
        shown.remove_suffix(1);
      }
      events_.Event(fmt::format("> {}", shown));
    }
    command->run(*this, args);
  } catch (const ScriptError& error) {
    ScriptErrorAtLine(error.what());
  }
  // Reached after an error too, since a command may have stepped the application into quitting
  // before it threw.
  if (engine_.App().QuitRequested()) ended_ = true;
}

int Player::ExitStatus() const {
  if (errors_ > 0) return 2;
  if (failed_ > 0) return 1;
  return 0;
}

void Player::CheckRunLength(long long frames, std::string_view asked) const {
  // Subtracting on the budget's side avoids overflow from adding a huge request to frames_run_.
  // With 600 frames allowed and 590 run, a request for 10 passes and 11 throws.
  if (frames <= max_frames_ - frames_run_) return;
  const double left = static_cast<double>(max_frames_ - frames_run_) * engine_.FrameSecondsSetting();
  throw ScriptError(fmt::format("{} would take the run past its limit of {} s ({} days) of simulated time; {:.2f} s are left",
                                asked, options_.max_run_seconds, options_.max_run_seconds / (24 * 3600), left));
}

void Player::StepFrame() {
  if (ended_) return;
  CheckRunLength(1, "one more frame");
  // Counted after the check, so that a refused frame uses up none of the budget.
  ++frames_run_;
  engine_.Step();
  events_.EndFrame();
  if (engine_.App().QuitRequested()) ended_ = true;
  if (options_.realtime) {
    // Flushed before the sleep, so that the frame's text shows at once.
    out_ << std::flush;
    const auto now = std::chrono::steady_clock::now();
    // After a pause (a prompt, a slow frame) pacing starts again from now, with no burst.
    if (next_frame_at_ < now) next_frame_at_ = now;
    // The cast is needed because a duration in floating-point seconds does not convert implicitly
    // to the clock's whole ticks.
    next_frame_at_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(engine_.FrameSecondsSetting()));
    std::this_thread::sleep_until(next_frame_at_);
  }
}

void Player::StepFrames(long long frames) {
  // The whole request is checked up front; with StepFrame's own check alone, part of it would run
  // before the error.
  CheckRunLength(frames, fmt::format("{} frame{}", frames, frames == 1 ? "" : "s"));
  for (long long i = 0; i < frames && !ended_; ++i) StepFrame();
}

void Player::StepSeconds(double seconds) {
  // Checked before rounding, so that a huge time cannot overflow the frame count.
  if (!(seconds <= options_.max_run_seconds)) CheckRunLength(max_frames_ + 1, fmt::format("{} s", seconds));
  const long long frames = engine_.FramesFor(seconds);
  // StepFrames would make the same check, but its message would speak of frames instead of the
  // seconds the script asked for.
  CheckRunLength(frames, fmt::format("{} s", seconds));
  StepFrames(frames);
}

void Player::StepSeconds(double seconds, const std::function<void()>& before_each_frame) {
  if (!(seconds <= options_.max_run_seconds)) CheckRunLength(max_frames_ + 1, fmt::format("{} s", seconds));
  const long long frames = engine_.FramesFor(seconds);
  CheckRunLength(frames, fmt::format("{} s", seconds));
  for (long long i = 0; i < frames && !ended_; ++i) {
    // Runs ahead of the step so that what it sets is in place for that frame. If it ends the run,
    // StepFrame returns without stepping.
    before_each_frame();
    StepFrame();
  }
}

void Player::Result(std::string_view line) { out_ << events_.TimePrefix() << Printable(line) << '\n'; }

void Player::Detail(std::string_view line) { out_ << std::string(kPrefixWidth, ' ') << Printable(line) << '\n'; }

// A failure is counted and printed but not thrown, so the command and the rest of the script carry
// on.
void Player::Expect(bool passed, std::string_view what, std::string_view found) {
  if (passed) {
    ++passed_;
    Result(fmt::format("ok: {}", what));
  } else {
    ++failed_;
    Result(fmt::format("FAILED {}: {} — found {}", LineLabel(), what, found));
  }
}

std::string Player::LineLabel() const {
  std::string where = options_.locate_line ? options_.locate_line(line_) : std::string();
  if (where.empty()) return fmt::format("line {}", line_);
  return fmt::format("line {} ({})", line_, where);
}

void Player::ScriptErrorAtLine(std::string_view message) {
  ++errors_;
  out_ << events_.TimePrefix() << "error " << LineLabel() << ": " << Printable(message) << '\n';
}

}  // namespace app
