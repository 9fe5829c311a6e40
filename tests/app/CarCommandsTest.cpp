// The player's checks of getting in and out of cars, on the real open world: the followed
// car, the isExit flags in the "world" section, a parked car, and turning a car for a set-up.
#include "app/Player.h"
#include "app/PlayerOptions.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace app::testing {
namespace {

struct CarRun {
  int status;
  std::string output;
};

// Starts directly in the open world. Output is not silenced here, and the checks compare parts of
// the printed text.
CarRun RunInOpenWorld(const std::string& script) {
  PlayerOptions options;
  options.first_scene = "OpenWorld";
  std::istringstream in(script);
  std::ostringstream out;
  const int status = RunScript(options, in, out);
  return {status, out.str()};
}

// Looks for the text anywhere in the output, without regard to order or number. A line printed by
// two commands is matched by either, so checks tied to one command include its script line number.
void ExpectPrinted(const CarRun& run, const std::string& text) {
  EXPECT_NE(run.output.find(text), std::string::npos) << "missing: " << text << "\n" << run.output;
}

TEST(CarCommandsTest, FollowedIsExitAndParkedInAnOpenWorldRun) {
  const CarRun run = RunInOpenWorld(
      "frames 2\n"
      "expect followed none\n"
      "expect isExit Cars/Car1 false\n"
      "message Cars/Car1 AfterEnter\n"
      "wait 0.3\n"
      "expect followed Cars/Car1\n"
      "expect followed none\n"
      "message Cars/Car1 AfterExit\n"
      "wait 1.6\n"
      "screen\n"
      "expect parked Cars/Car1\n"
      "place Player 60 0 0\n"
      "frames 2\n"
      "expect isExit Cars/Car1 false\n"
      "expect parked Cars/Car1\n"
      "expect isExit Ground true\n"
      "expect isExit Cars/Car1 yes\n"
      "expect parked Ground\n");
  EXPECT_EQ(run.status, 2);
  ExpectPrinted(run, "ok: followed none\n");
  ExpectPrinted(run, "ok: isExit Cars/Car1 false\n");
  ExpectPrinted(run, "ok: followed Cars/Car1\n");
  ExpectPrinted(run, "FAILED line 7: followed none — found Cars/Car1\n");
  ExpectPrinted(run, "            followed car Cars/Car1: at");
  ExpectPrinted(run, "            cars left to park (isExit true): Cars/Car1\n");
  ExpectPrinted(run, "FAILED line 11: parked Cars/Car1 — found at -15.00");
  ExpectPrinted(run, "Cars/Car1 is parked at ParkingSpots/Spot");
  ExpectPrinted(run, "ok: parked Cars/Car1\n");
  ExpectPrinted(run, "error line 16: Ground has no getting-in-and-out behaviour\n");
  ExpectPrinted(run, "error line 17: expected true or false, not \"yes\"\n");
  ExpectPrinted(run, "error line 18: Ground is not an open-world car\n");
}

TEST(CarCommandsTest, RotationsCompareByHowTheObjectIsTurnedNotByTheAngles) {
  // A turn of 360 degrees equals 0, and 90 equals -270, so both pairs match. Against 80 the car at
  // 90 is 10 degrees off: too far for the default tolerance of 2, but within 10.5. The last line
  // has a letter for an angle and is a script error.
  const CarRun run = RunInOpenWorld(
      "rotate Cars/Car0 0 360 0\n"
      "expect rotation Cars/Car0 0 0 0\n"
      "rotate Cars/Car0 0 90 0\n"
      "expect rotation Cars/Car0 0 -270 0\n"
      "expect rotation Cars/Car0 0 80 0\n"
      "expect rotation Cars/Car0 0 80 0 10.5\n"
      "rotate Cars/Car0 0 x 0\n");
  EXPECT_EQ(run.status, 2);
  ExpectPrinted(run, "ok: rotation Cars/Car0 0.0 0.0 0.0 (within 2 degrees)\n");
  ExpectPrinted(run, "ok: rotation Cars/Car0 0.0 -270.0 0.0 (within 2 degrees)\n");
  ExpectPrinted(run, "FAILED line 5: rotation Cars/Car0 0.0 80.0 0.0 (within 2 degrees) — found 0.0 90.0 0.0, 10.0 degrees apart\n");
  ExpectPrinted(run, "ok: rotation Cars/Car0 0.0 80.0 0.0 (within 10.5 degrees)\n");
  ExpectPrinted(run, "error line 7:");
}

}  // namespace
}  // namespace app::testing
