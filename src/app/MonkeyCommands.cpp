// The monkey as a script command, so that a script can set the platform up (manual ads, a
// consent form that fails) before the walker starts.
#include "app/Monkey.h"
#include "app/Player.h"
#include "app/PlayerExtensions.h"
#include "app/ScriptError.h"
#include "app/ScriptParser.h"

#include <fmt/format.h>

#include <limits>
#include <sstream>

namespace app {

void RegisterMonkeyCommands(CommandRegistry& commands) {
  commands.Add({"monkey", "monkey SEED EVENTS",
                "a seeded random walker makes EVENTS events as a careless person would (taps, slides, pointer "
                "drags, waits, drives, walks, pause and focus, network, ads and the consent form), checking the "
                "game's invariants after each; a failure is a failed expectation with its replay",
                2, 2, [](Player& player, const std::vector<std::string>& args) {
                  const long long seed = ParseCount(args[0], "the monkey's seed");
                  if (seed > std::numeric_limits<std::uint32_t>::max()) {
                    throw ScriptError(fmt::format("the monkey's seed must be at most {}",
                                                  std::numeric_limits<std::uint32_t>::max()));
                  }
                  const long long events = ParseCount(args[1], "events");
                  MonkeyCoverage coverage;
                  Monkey monkey(player, static_cast<std::uint32_t>(seed), 1,
                                fmt::format("the script's lines before this one, then: monkey {}", seed), coverage);
                  monkey.Run(events);
                  // The totals only: a script may run the monkey an event at a time (the kill
                  // trial), and the whole list each time would bury its printout.
                  std::stringstream printout;
                  coverage.PrintTotals(printout);
                  for (std::string line; std::getline(printout, line);) player.Detail(line);
                }});
}

}  // namespace app
