// What is on the screen, in the preference store and in the log.
#include "app/BuiltinCommands.h"
#include "app/Player.h"
#include "app/ScreenPrinter.h"
#include "engine/prefs/PreferenceStore.h"

#include <fmt/format.h>

#include <sstream>

namespace app {

namespace {

using Args = std::vector<std::string>;

// An empty store path is shown as "in memory". Describe gives all rows as one text, so it is split
// at line breaks and each row goes to Detail on its own.
void Prefs(Player& player, const Args&) {
  engine::PreferenceStore& store = player.Engine().Preferences();
  const size_t keys = store.Entries().size();
  player.Result(fmt::format("prefs ({}): {} key{}", store.Path().empty() ? "in memory" : store.Path(), keys,
                            keys == 1 ? "" : "s"));
  std::istringstream lines(store.Describe());
  for (std::string line; std::getline(lines, line);) player.Detail(line);
}

// The entries are taken once into a local, because the header needs their number before the first
// of them is printed.
void Log(Player& player, const Args&) {
  const std::vector<engine::LogEntry> lines = player.Events().TakeNewLog();
  if (lines.empty()) {
    player.Result("log: nothing new");
    return;
  }
  player.Result(fmt::format("log: {} new line{}", lines.size(), lines.size() == 1 ? "" : "s"));
  for (const engine::LogEntry& entry : lines) {
    player.Detail(fmt::format("{}: {}", engine::LogLevelName(entry.level), entry.message));
  }
}

}  // namespace

// The two numbers after each help text are the fewest and the most arguments; 0 and 0 means the
// command takes none, which is why these handlers ignore theirs.
void RegisterReportCommands(CommandRegistry& commands) {
  commands.Add({"screen", "screen",
                "prints the scene, the time, every shown UI object with its widgets, and what the platform shows", 0,
                0, [](Player& p, const Args&) { PrintScreen(p); }});
  commands.Add({"prefs", "prefs", "prints the preference store's contents", 0, 0, Prefs});
  commands.Add({"log", "log", "prints what the engine logged since the last log", 0, 0, Log});
}

}  // namespace app
