/*
 * Checks that a script run stays inside its numeric bounds: a limit on simulated time, a pixel
 * range for pointer positions and a range for the frame rate. Three tests drive the script runner
 * in-process, through RunTestScript or with PlayerOptions given straight to RunScript, and read
 * the printed text and the status. The last one goes through RunPlayer with command-line
 * arguments, so the frame-rate range is checked at both entrances, each with its own wording.
 */
#include "PlayerCommandLine.h"
#include "PlayerTestScenes.h"

#include <gtest/gtest.h>

#include <string>

namespace app::testing {
namespace {

TEST(PlayerLimitsTest, NumbersBeyondTheRunsBoundsAreScriptErrorsThatStepNothing) {
  // Seven lines are refused one by one and the run goes on, so the last "frames 3" still steps.
  // The first frame is at time 0, so at 60 frames a second the third is at 2/60 s, printed as
  // 0.03. Any refused line that had stepped frames would show up in that time.
  const ScriptRun run = RunTestScript(
      "frames 9223372036854775807\n"
      "frames 100000000\n"
      "wait 10000000\n"
      "wait 1e300\n"
      "pointer press 1e308 -1e308\n"
      "pointer press 10 -1\n"
      "pointer drag 100001 5\n"
      "frames 3\n"
      "screen\n");
  EXPECT_EQ(run.status, 2) << run.output;
  for (const char* line : {
           "error line 1: 9223372036854775807 frames would take the run past its limit of 864000 s (10 days) of "
           "simulated time; 864000.00 s are left\n",
           "error line 2: 100000000 frames would take the run past its limit",
           "error line 3: 10000000 s would take the run past its limit",
           "error line 4: 1e+300 s would take the run past its limit",
           "error line 5: x must be from 0 to 100000 pixels: \"1e308\"\n",
           "error line 6: y must be from 0 to 100000 pixels: \"-1\"\n",
           "error line 7: x must be from 0 to 100000 pixels: \"100001\"\n",
           // Only the three frames ran.
           "screen: scene Menu, time 0.03 s",
           "done: 0 expectations passed, 0 failed, 7 script errors",
       }) {
    EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
  }
}

TEST(PlayerLimitsTest, TheLimitCountsEveryFrameOfTheRun) {
  PlayerOptions options;
  options.register_scenes = RegisterTestScenes;
  options.first_scene = "Menu";
  options.fps = 1;  // 864000 frames in all
  std::istringstream in("frames 500000\nwait 363999\ntap GoButton\nframes 1\nwait 0.2\n");
  std::ostringstream out;
  EXPECT_EQ(RunScript(options, in, out), 2);
  EXPECT_NE(out.str().find("error line 4: 1 frame would take the run past its limit of 864000 s (10 days) of "
                           "simulated time; 0.00 s are left\n"),
            std::string::npos)
      << out.str();
  EXPECT_EQ(out.str().find("error line 3"), std::string::npos) << out.str();
  // A positive wait steps at least one frame, so even 0.2 s at 1 fps is past the limit.
  EXPECT_NE(out.str().find("error line 5: 0.2 s would take the run past its limit"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("done: 0 expectations passed, 0 failed, 2 script errors"), std::string::npos) << out.str();
}

TEST(PlayerLimitsTest, AFrameRateOutsideOneToAThousandIsRefused) {
  // 0.5 and 1001 lie just outside the range; the other two are finite numbers whose frame time
  // would be absurdly short or long.
  for (const double fps : {0.5, 1001.0, 1e308, 1e-300}) {
    PlayerOptions options;
    options.register_scenes = RegisterTestScenes;
    options.first_scene = "Menu";
    options.fps = fps;
    std::istringstream in("frames 1\n");
    std::ostringstream out;
    EXPECT_EQ(RunScript(options, in, out), 2) << fps;
    // Searching backwards from position 0 can match only at the start, so the refusal must be the
    // first thing printed.
    EXPECT_EQ(out.str().rfind("error: the frame rate must be from 1 to 1000 frames per second", 0), 0u) << out.str();
  }
}

TEST(PlayerLimitsTest, TheCommandLineRefusesFrameRatesOutOfRangeAndListsTheLimits) {
  // "nan" needs its own case because it compares false with both bounds, so a test for "too small
  // or too large" alone would let it through.
  for (const char* fps : {"inf", "nan", "1e308", "1e-300", "0", "1001", "-60"}) {
    int status = 0;
    const std::string output = RunPlayer(std::string("--prefs-memory --fps=") + fps + " -", &status);
    EXPECT_EQ(status, 2) << fps << "\n" << output;
    EXPECT_NE(output.find("the frame rate must be a number from 1 to 1000"), std::string::npos) << output;
  }
  int status = 0;
  const std::string help = RunPlayer("--help", &status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(help.find("Limits: --fps from 1 to 1000; a run steps at most 864000 s (10 days)"), std::string::npos)
      << help;
}

}  // namespace
}  // namespace app::testing
