// expect axis: the value within a tolerance, an axis nothing registered, and bad arguments.
#include "app/PlayerTestScenes.h"
#include "platform/input/InputAxisRegistry.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(AxisCommandsTest, ChecksAnAxisWithinItsToleranceAndRefusesBadArguments) {
  PlayerOptions options;
  options.register_scenes = testing::RegisterTestScenes;
  options.first_scene = "Menu";
  options.quiet = true;
  // Written in the run's own process, as a control of the game would.
  options.before_script = [](Player&) { platform::InputAxisRegistry::Register("TestAxisCommand").Update(0.5f); };
  std::istringstream script(
      "expect axis TestAxisCommand 0.5\n"
      "expect axis TestAxisCommand 0.45 0.1\n"
      "expect axis TestAxisCommand 0.45\n"
      "expect axis NoSuchTestAxis 0\n"
      "expect axis TestAxisCommand 0.5 -1\n"
      "expect axis TestAxisCommand half\n");
  std::ostringstream out;
  const testing::ScriptRun run{RunScript(options, script, out), out.str()};
  platform::InputAxisRegistry::RestAll();
  EXPECT_EQ(run.status, 2) << run.output;
  EXPECT_NE(run.output.find("ok: axis TestAxisCommand 0.45 (within 0.1)"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("FAILED line 3: axis TestAxisCommand 0.45 (within 0.01) — found 0.5000"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("FAILED line 4: axis NoSuchTestAxis 0 (within 0.01) — found no such axis"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("done: 2 expectations passed, 2 failed, 2 script errors"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace app
