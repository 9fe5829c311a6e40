// The player's fuel and damage commands on the real long drive: a saved level set up before
// the scene loads, an exact collision, the gauge and colour checks, and their mistakes.
#include "app/Player.h"
#include "app/PlayerOptions.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace app::testing {
namespace {

// RunScript's return value beside all it printed. In these tests status 1 goes with failed
// expectations alone and 2 with script errors.
struct FuelRun {
  int status;
  std::string output;
};

// Starts in the named scene, so a script needs no taps through the menus before it. The output is
// kept whole, because the tests look for single lines in it.
FuelRun RunFrom(const std::string& first_scene, const std::string& script) {
  PlayerOptions options;
  options.first_scene = first_scene;
  std::istringstream in(script);
  std::ostringstream out;
  const int status = RunScript(options, in, out);
  return {status, out.str()};
}

void ExpectPrinted(const FuelRun& run, const std::string& text) {
  EXPECT_NE(run.output.find(text), std::string::npos) << "missing: " << text << "\n" << run.output;
}

TEST(FuelCommandsTest, ASavedLevelACrashAndTheGaugeInALongDriveRun) {
  const FuelRun run = RunFrom("ModeSelection",
                          "set-pref SavedFuelValue float 22.5\n"
                          "set-pref LongDrivePref int 1\n"
                          "tap LongDriveButton\n"
                          "wait 7.1\n"
                          "expect scene DesertDrive\n"
                          "expect slider FuelGauge 0.225\n"
                          "expect slider FuelGauge 0.3\n"
                          "expect slider FuelGauge 0.3 0.1\n"
                          "expect color FuelGauge 255 235 4\n"
                          "expect color FuelText 255 255 255\n"
                          "expect color FuelText 0 0 0\n"
                          "collide 5\n"
                          "expect slider DamageSlider 10\n"
                          "collide 1 Obstacles/Barrier0\n"
                          "expect slider DamageSlider 10\n"
                          "expect text FuelText \"Fuel: 22.5% - 22.5L / 100.0L\"\n");
  EXPECT_EQ(run.status, 1);
  ExpectPrinted(run, "pref SavedFuelValue = 22.5 (float)\n");
  ExpectPrinted(run, "ok: slider FuelGauge 0.225\n");
  ExpectPrinted(run, "FAILED line 7: slider FuelGauge 0.3 — found 0.225\n");
  ExpectPrinted(run, "ok: slider FuelGauge 0.3\n");
  ExpectPrinted(run, "ok: color FuelGauge 255 235 4\n");
  ExpectPrinted(run, "FAILED line 11: color FuelText 0 0 0 — found 255 255 255\n");
  ExpectPrinted(run, "ok: slider DamageSlider 10\n");
  ExpectPrinted(run, "ok: text FuelText \"Fuel: 22.5% - 22.5L / 100.0L\"\n");
}

TEST(FuelCommandsTest, MistakesAreScriptErrors) {
  const FuelRun run = RunFrom("MainMenu",
                          "collide 5\n"
                          "set-pref Cash integer 5\n"
                          "set-pref Cash int 2.5\n"
                          "set-pref Cash int 99999999999\n"
                          "expect slider PlayButton 1\n"
                          "expect color PlayButton 300 0 0\n"
                          "collide 2000\n");
  EXPECT_EQ(run.status, 2);
  ExpectPrinted(run, "error line 1: no car is followed in this scene\n");
  ExpectPrinted(run, "error line 2: the type is int, float or string, not \"integer\"\n");
  ExpectPrinted(run, "error line 3: \"2.5\" is not a whole number that an int holds\n");
  ExpectPrinted(run, "error line 4: \"99999999999\" is not a whole number that an int holds\n");
  ExpectPrinted(run, "error line 5: Canvas/PlayButton has no slider\n");
  ExpectPrinted(run, "error line 6: a colour channel is a whole number from 0 to 255, not 300\n");
  ExpectPrinted(run, "error line 7: 2000 is faster than any car\n");
}

}  // namespace
}  // namespace app::testing
