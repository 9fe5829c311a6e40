#include "app/DefaultScenario.h"
#include "app/Player.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace app {
namespace {

// Game behaviour holds at any frame rate: the same scenario passes at each of these.
class DefaultScenarioTest : public ::testing::TestWithParam<double> {};

TEST_P(DefaultScenarioTest, ThePlayersMainCommandPlaysTheScenarioToTheEnd) {
  ASSERT_FALSE(DefaultScenarioFiles().empty());
  EXPECT_EQ(DefaultScenarioFiles().front().name, "00-start.play");
  EXPECT_EQ(DefaultScenarioLocation(1), "00-start.play:1");

  PlayerOptions options;  // the game's scenes, a store in memory
  options.quiet = true;
  options.fps = GetParam();
  options.locate_line = DefaultScenarioLocation;
  std::istringstream script(DefaultScenarioText());
  std::ostringstream out;
  const int status = RunScript(options, script, out);

  std::string problems;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    if (line.find("FAILED") != std::string::npos || line.find("error") != std::string::npos) problems += line + "\n";
  }
  EXPECT_EQ(status, 0) << "at " << GetParam() << " fps:\n" << problems;
}

INSTANTIATE_TEST_SUITE_P(FrameRates, DefaultScenarioTest, ::testing::Values(24.0, 30.0, 60.0, 144.0),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)) + "fps"; });

}  // namespace
}  // namespace app

namespace app {
namespace {

std::string PlayDefaultScenario(double fps) {
  PlayerOptions options;
  options.fps = fps;
  options.locate_line = DefaultScenarioLocation;
  std::istringstream script(DefaultScenarioText());
  std::ostringstream out;
  RunScript(options, script, out);
  return out.str();
}

// The world's physics included: the same script, seed and frame rate print the same.
TEST(DefaultScenarioTest, TheSameScriptAndSeedPrintTheSameTwice) {
  for (double fps : {60.0, 144.0}) {
    const std::string first = PlayDefaultScenario(fps);
    EXPECT_NE(first.find("followed car PlayerCar"), std::string::npos);
    EXPECT_EQ(first, PlayDefaultScenario(fps)) << fps << " fps";
  }
}

}  // namespace
}  // namespace app
