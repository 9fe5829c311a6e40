// The game's scenes in the player: while the loading panel shows, the controls beneath it
// take no taps, so one transition runs, at normal time, with the volume it should have.
#include "app/Player.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace app {
namespace {

struct GameRun {
  int status;
  std::string output;
};

GameRun RunGame(const std::string& first_scene, const std::string& script) {
  PlayerOptions options;  // the game's scenes, a store in memory
  options.first_scene = first_scene;
  options.quiet = true;
  std::istringstream in(script);
  std::ostringstream out;
  const int status = RunScript(options, in, out);
  return {status, out.str()};
}

struct Sequence {
  std::string scene;
  std::string script;
  std::vector<std::string> errors;  // in order, one per refused tap
  int expectations;
};

TEST(CoveredGameControlsTest, TapsUnderTheLoadingPanelAreRefusedAndOneTransitionRuns) {
  const std::string covered = ": covered by Canvas/LoadingPanel";
  const std::vector<Sequence> sequences = {
      {"MainMenu",
       "tap PlayButton\n"
       "tap QuitButton\n"
       "tap SettingsButton\n"
       "expect hidden QuitPanel\n"
       "wait 7.1\n"
       "expect scene ModeSelection\n",
       {"cannot tap Canvas/QuitButton" + covered, "cannot tap Canvas/SettingsButton" + covered},
       2},
      // Three mode buttons in one load: only the first counts.
      {"ModeSelection",
       "tap OpenWorldButton\n"
       "tap LongDriveButton\n"
       "tap HomeButton\n"
       "wait 7.1\n"
       "expect scene OpenWorld\n"
       "wait 7.1\n"
       "expect scene OpenWorld\n",
       {"cannot tap Canvas/LongDriveButton" + covered, "cannot tap Canvas/HomeButton" + covered},
       2},
      // Pause, Home, then Resume and Pause under the panel: the load runs on at normal time.
      {"OpenWorld",
       "frames 1\n"
       "tap PauseButton\n"
       "wait 0.5\n"
       "tap PauseHomeButton\n"
       "tap ResumeButton\n"
       "tap PauseButton\n"
       "wait 5.5\n"
       "expect timescale 1\n"
       "expect text Canvas/LoadingPanel/Counter \"100 %\"\n"
       "wait 1.6\n"
       "expect scene MainMenu\n"
       "frames 1\n"
       "expect volume 1\n",
       {"cannot tap Canvas/PausePanel/ResumeButton" + covered, "cannot tap Canvas/PauseButton: it is hidden"},
       4},
      // Restart, then Home under the panel: the restarted scene comes, with its volume.
      // (The activity's info panel, open as the long drive starts, is closed first.)
      {"DesertDrive",
       "wait 2.5\n"
       "tap InfoOkButton\n"
       "tap PauseButton\n"
       "wait 0.5\n"
       "tap PauseRestartButton\n"
       "tap PauseHomeButton\n"
       "wait 7.1\n"
       "expect scene DesertDrive\n"
       "expect timescale 1\n"
       "expect volume 1\n"
       "wait 7.1\n"
       "expect scene DesertDrive\n",
       {"cannot tap Canvas/PausePanel/PauseHomeButton" + covered},
       4},
  };
  for (const Sequence& s : sequences) {
    SCOPED_TRACE(s.scene);
    const GameRun run = RunGame(s.scene, s.script);
    EXPECT_EQ(run.status, 2) << run.output;
    size_t at = 0;
    for (const std::string& error : s.errors) {
      at = run.output.find(error + "\n", at);
      EXPECT_NE(at, std::string::npos) << error << "\n" << run.output;
    }
    EXPECT_NE(run.output.find(fmt::format("done: {} expectations passed, 0 failed, {} script errors", s.expectations,
                                          s.errors.size())),
              std::string::npos)
        << run.output;
  }
}

}  // namespace
}  // namespace app
