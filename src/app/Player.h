#pragma once
// The headless player: runs the engine frame by frame from a script, in place of the person
// holding the phone, and prints what that person would see. RunScript is the whole run;
// Player is what a command's handler works with.
//
// Exit status: 0 when every expectation held, 1 when one failed, 2 when a script line was
// wrong (2 wins over 1). A wrong line prints "error line N: ..." and the run goes on; the run
// ends at the end of the script or when the application quits.

#include "app/EventPrinter.h"
#include "app/PathResolver.h"
#include "app/PlayerCatalog.h"
#include "app/PlayerOptions.h"
#include "engine/core/Engine.h"

#include <chrono>
#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace app {

int RunScript(const PlayerOptions& options, std::istream& script, std::ostream& out);

class Player {
 public:
  Player(engine::Engine& engine, EventPrinter& events, const PlayerCatalog& catalog, const PlayerOptions& options,
         std::ostream& out);

  // Reads and runs lines until the script ends or the application quits; the exit status.
  int Run(std::istream& script);
  // Runs one line (numbered from 1).
  void RunLine(int number, std::string_view line);
  int ExitStatus() const;

  engine::Engine& Engine() { return engine_; }
  EventPrinter& Events() { return events_; }
  const PathResolver& Paths() const { return paths_; }
  const PlayerCatalog& Catalog() const { return catalog_; }
  const PlayerOptions& Options() const { return options_; }

  // One frame, then its text changes; paced by the wall clock with --realtime.
  // The stepping calls throw ScriptError, stepping nothing, when they would take the run past
  // PlayerOptions::max_run_seconds of simulated time.
  void StepFrame();
  // Up to `frames` frames; stops early when the run has ended.
  void StepFrames(long long frames);
  // Whole frames for `seconds` of real time at the player's frame rate.
  void StepSeconds(double seconds);
  // The same, calling `before_each_frame` before every frame (a person holding a control).
  void StepSeconds(double seconds, const std::function<void()>& before_each_frame);

  // Ends the run after the current line.
  void EndRun() { ended_ = true; }
  bool Ended() const { return ended_; }
  // Frames the run may still step before its limit.
  long long FramesLeft() const { return max_frames_ - frames_run_; }

  // A result line (printed even when quiet), prefixed by the game time.
  void Result(std::string_view line);
  // A result's following lines, indented, with no time.
  void Detail(std::string_view line);
  // "ok: <what>", or "FAILED line N: <what> — found <found>".
  void Expect(bool passed, std::string_view what, std::string_view found);

 private:
  std::string LineLabel() const;
  // Throws when `frames` more would pass the run's limit; `asked` says what was asked for.
  void CheckRunLength(long long frames, std::string_view asked) const;
  void ScriptErrorAtLine(std::string_view message);

  engine::Engine& engine_;
  EventPrinter& events_;
  PathResolver paths_;
  const PlayerCatalog& catalog_;
  const PlayerOptions& options_;
  std::ostream& out_;
  int line_ = 0;
  int passed_ = 0;
  int failed_ = 0;
  int errors_ = 0;
  long long frames_run_ = 0;
  long long max_frames_ = 0;
  bool ended_ = false;
  std::chrono::steady_clock::time_point next_frame_at_{};
};

}  // namespace app
