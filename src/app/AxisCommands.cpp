// The virtual input axes that the joystick writes and the on-foot character reads.
#include "app/Player.h"
#include "app/PlayerExtensions.h"
#include "app/ScriptError.h"
#include "app/ScriptParser.h"
#include "platform/input/InputAxisRegistry.h"

#include <fmt/format.h>

#include <cmath>

namespace app {

namespace {

using Args = std::vector<std::string>;

// Compares one named input axis with an expected number and reports the result through
// Player::Expect. ExpectAxis looks the axis up in InputAxisRegistry when the command runs and only
// reads it; RegisterAxisCommands makes it available to scripts.
constexpr double kDefaultTolerance = 0.01;

void ExpectAxis(Player& player, const Args& args) {
  const double wanted = ParseNumber(args[1], "axis value");
  const double tolerance = args.size() > 2 ? ParseNumber(args[2], "tolerance") : kDefaultTolerance;
  // A negative tolerance could never be met, since the absolute difference is at least zero.
  if (tolerance < 0) throw ScriptError(fmt::format("the tolerance must not be negative, not {}", args[2]));
  const std::string what = fmt::format("axis {} {} (within {})", args[0], args[1], tolerance);
  const platform::InputAxis* axis = platform::InputAxisRegistry::Get(args[0]);
  // A missing axis is a failed expectation, not a ScriptError.
  if (!axis) return player.Expect(false, what, "no such axis");
  // The bound is inclusive: wanted 1 with tolerance 0.25 accepts 0.75.
  player.Expect(std::abs(axis->Value() - wanted) <= tolerance, what, fmt::format("{:.4f}", axis->Value()));
}

}  // namespace

void RegisterAxisCommands(CommandRegistry& commands) {
  commands.Add({"expect axis", "expect axis NAME VALUE [TOLERANCE]",
                "the input axis NAME (\"Horizontal\", \"Vertical\") is within TOLERANCE (default 0.01) of VALUE; an axis "
                "nothing has registered fails",
                2, 3, ExpectAxis});
}

}  // namespace app
