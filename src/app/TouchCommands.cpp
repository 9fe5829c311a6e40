/*
 * Checks whether something on top of a control takes its touches. CoveredBy gives the cover as
 * text, empty for none, and that alone settles the checks that name no cover. When the script
 * names one, CoveringTarget supplies the hit itself, so that it can be compared with what was
 * asked for.
 */
#include "app/TouchCommands.h"

#include "app/Covering.h"
#include "app/Player.h"
#include "engine/ui/TouchTargets.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace app {

namespace {

using Args = std::vector<std::string>;

void ExpectCovered(Player& player, const Args& args) {
  const engine::SceneObject& control = player.Paths().Resolve(args[0]);
  const std::string cover = CoveredBy(player, control);
  const std::string found = cover.empty() ? "nothing covers it" : "covered by " + cover;
  if (args.size() == 1) {
    player.Expect(!cover.empty(), "covered " + args[0], found);
    return;
  }
  // BY is the covering object's path, or a platform overlay's name.
  const engine::TouchHit hit = engine::CoveringTarget(player.Engine(), control);
  // A covering object is compared by address, so another object of the same name does not match.
  // For an overlay BY is compared as a name and is not resolved as a path.
  const bool by = hit.object ? hit.object == &player.Paths().Resolve(args[1]) : hit.overlay == args[1];
  player.Expect(!hit.Empty() && by, fmt::format("covered {} by {}", args[0], args[1]), found);
}

void ExpectNotCovered(Player& player, const Args& args) {
  const std::string cover = CoveredBy(player, player.Paths().Resolve(args[0]));
  player.Expect(cover.empty(), "not covered " + args[0], "covered by " + cover);
}

}  // namespace

void RegisterTouchCommands(CommandRegistry& commands, ScreenSections& /*sections*/) {
  commands.Add({"expect covered", "expect covered PATH [BY]",
                "something on top (BY: that object, or that platform overlay) takes the touches meant for the "
                "control",
                1, 2, ExpectCovered});
  commands.Add({"expect not-covered", "expect not-covered PATH", "nothing on top covers the control", 1, 1,
                ExpectNotCovered});
}

}  // namespace app
