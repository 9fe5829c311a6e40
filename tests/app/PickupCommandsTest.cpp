// The player's vibration and layer-weight checks on the real open world, and their mistakes.
#include "app/Player.h"
#include "app/PlayerOptions.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace app::testing {
namespace {

TEST(PickupCommandsTest, VibrationsAndLayerWeightsWithTheirMistakes) {
  PlayerOptions options;
  options.first_scene = "ModeSelection";
  std::istringstream in(
      "tap OpenWorldButton\n"
      "wait 7.1\n"
      "expect vibrations 0\n"
      "message Shop SelectCarNbr 5\n"
      "tap BuyButton\n"
      "expect vibrations 1\n"
      "expect vibrations 2\n"
      "expect layer-weight Player 6 0\n"
      "expect layer-weight Player 0 0.5\n"
      "expect layer-weight Player 7 0\n"
      "expect layer-weight Shop 0 1\n"
      "expect vibrations -1\n");
  std::ostringstream out;
  const int status = RunScript(options, in, out);
  const std::string printed = out.str();
  EXPECT_EQ(status, 2);
  for (const char* line : {"ok: vibrations 0\n", "ok: vibrations 1\n", "FAILED line 7: vibrations 2 — found 1\n",
                           "ok: layer-weight Player 6 0\n", "FAILED line 9: layer-weight Player 0 0.5 — found 1\n",
                           "error line 10: Player's animator has 7 layers, no layer 7\n",
                           "error line 11: Shop has no animator\n", "error line 12:"}) {
    EXPECT_NE(printed.find(line), std::string::npos) << "missing: " << line << "\n" << printed;
  }
}

}  // namespace
}  // namespace app::testing
