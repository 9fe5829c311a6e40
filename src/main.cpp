// stuntdrive: the headless player. Parses the command line and hands the script to the player.
#include "app/CommandRegistry.h"
#include "app/DefaultScenario.h"
#include "app/Monkey.h"
#include "app/PlatformCommands.h"
#include "app/Player.h"
#include "app/PlayerCatalog.h"
#include "app/PlayerOptions.h"
#include "app/PrintPreferences.h"
#include "engine/prefs/PreferenceStore.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <unistd.h>

#include <csignal>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The text is built from the live command catalogue, the PlayerLimits constants and the default
// store path, so the help follows changes to them. It is built at every start, not just for
// --help, because main passes the finished string to CLI11.
std::string Footer() {
  return "Script: one command a line; '#' starts a comment; \"double quotes\" hold texts with blanks.\n"
         "Commands:\n" +
         app::MakePlayerCatalog().commands.HelpText() +
         "\n"
         "Preferences: the built-in scenario runs on an empty store in memory unless --prefs is given,\n"
         "so it gives the same result every time; a script runs on the store at --prefs, else on the\n"
         "user's store (" +
         engine::PreferenceStore::DefaultPath("stuntdrive") +
         "); --prefs-memory forces the store in memory.\n" +
         fmt::format("Limits: --fps from {} to {}; a run steps at most {} s ({} days) of simulated time in all\n"
                     "(wait, frames and every command that steps); pointer coordinates from 0 to {} pixels.\n"
                     "Outside them: an option error or a script error (exit status 2).\n",
                     app::PlayerLimits::kMinFps, app::PlayerLimits::kMaxFps, app::PlayerLimits::kMaxRunSeconds,
                     app::PlayerLimits::kMaxRunSeconds / 86400, app::PlayerLimits::kMaxPointerCoordinate) +
         "Exit status: 0 every expectation held, 1 an expectation failed, 2 a script error.\n";
}

}  // namespace

int main(int argc, char** argv) {
  // A file size limit (ulimit -f) makes a write that passes it fail with EFBIG, which the
  // preference store handles as any storage that refuses, instead of killing the game.
  std::signal(SIGXFSZ, SIG_IGN);
  CLI::App cli{"Stunt Drive's headless player: runs the game frame by frame from a script and prints what a\n"
               "person holding the phone would see. With no script it plays its built-in default scenario.",
               "stuntdrive"};
  // CLI11 keeps references to these variables and writes them while parsing, so they must stay
  // alive until parse has returned. Their initial values are the defaults; where
  // capture_default_str is used, the help text shows them too.
  std::string script_file;
  std::string script_argument;
  std::string prefs_path;
  bool prefs_memory = false;
  bool print_prefs = false;
  bool realtime = false;
  bool quiet = false;
  bool interactive = false;
  double fps = 60;
  std::uint32_t seed = 0;
  std::string remote_preset = "production";
  std::vector<std::string> remote_values;
  std::uint32_t monkey_seed = 0;
  long long monkey_events = 1000;

  CLI::Option* script_option = cli.add_option("--script", script_file, "run the script in FILE ('-': standard input)")
                                   ->type_name("FILE");
  // Giving the script both ways is a parse error rather than a silent choice between the two.
  CLI::Option* script_positional =
      cli.add_option("script", script_argument, "the same as --script")->type_name("FILE")->excludes(script_option);
  CLI::Option* prefs_option =
      cli.add_option("--prefs", prefs_path, "the preference store's database file")->type_name("PATH");
  cli.add_flag("--prefs-memory", prefs_memory, "use an empty preference store in memory")->excludes(prefs_option);
  cli.add_flag("--print-prefs", print_prefs, "print the preference store's contents and exit");
  // Used three times below: in the description, in the error text and as the check's name. The
  // lambda keeps its own copy.
  const std::string fps_range =
      fmt::format("{} to {}", app::PlayerLimits::kMinFps, app::PlayerLimits::kMaxFps);
  cli.add_option("--fps", fps, "frames per second of game time, " + fps_range)
      ->capture_default_str()
      ->check(
          [fps_range](const std::string& text) {
            // from_chars stops at the first character that does not belong to the number, so
            // "60fps" leaves `end` at the 'f' and is refused. "nan" does parse, but fails both
            // range comparisons.
            double value = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            const bool ok = error == std::errc() && end == text.data() + text.size() &&
                            value >= app::PlayerLimits::kMinFps && value <= app::PlayerLimits::kMaxFps;
            // To CLI11 an empty string from a check means the value is accepted; other text
            // becomes the error message.
            return ok ? std::string() : "the frame rate must be a number from " + fps_range;
          },
          fps_range);
  cli.add_option("--seed", seed, "the random seed")->capture_default_str();
  cli.add_option("--remote-preset", remote_preset,
                 "the simulated remote configuration's values: production (every ad format on, test ad units) or "
                 "empty")
      ->capture_default_str()
      ->check(CLI::IsMember({"production", "empty"}));
  cli.add_option("--remote", remote_values, "sets KEY to VALUE in the simulated remote configuration (repeatable)")
      ->type_name("KEY=VALUE")
      ->check(
          [](const std::string& text) {
            // The parsed key and value are thrown away: this only checks the form. The raw text
            // lands in remote_values and goes to the player as it was typed.
            std::string key, value;
            return app::ParseRemoteAssignment(text, &key, &value) ? std::string()
                                                                   : std::string("expected KEY=VALUE");
          },
          "KEY=VALUE");
  cli.add_flag("--realtime", realtime, "pace frames by the wall clock");
  cli.add_flag("--quiet", quiet, "print only the results of screen, prefs, log and expect");
  cli.add_flag("--interactive", interactive, "read commands from standard input, at a prompt on a terminal")
      ->excludes(script_option)
      ->excludes(script_positional);
  // The option itself is kept, because 0 is a usable seed: its count, not the value of
  // monkey_seed, tells whether the monkey was asked for.
  CLI::Option* monkey_option =
      cli.add_option("--monkey", monkey_seed,
                     "run the seeded random walker instead of a script: it taps, slides, drags, waits, drives, "
                     "walks, leaves and comes back, goes offline, answers ads and the consent form, checking the "
                     "game's invariants after every event (a new game each time the game quits)")
          ->type_name("SEED")
          ->excludes(script_option)
          ->excludes(script_positional);
  std::string monkey_from;
  CLI::Option* from_option =
      cli.add_option("--from", monkey_from, "the monkey starts after this script's set-up")
          ->type_name("FILE")
          ->needs(monkey_option);
  // Needs --monkey, so a stray --events on a script run is an error instead of being ignored.
  cli.add_option("--events", monkey_events, "the monkey's number of events")
      ->capture_default_str()
      ->check(CLI::Range(1LL, 100000000LL))
      ->needs(monkey_option);
  cli.footer(Footer());

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // exit prints the help or the error. Help comes back as 0 and stays 0; CLI11's various error
    // codes all become 2, the status the footer gives for errors.
    return cli.exit(error) == 0 ? 0 : 2;
  }

  // Counts are tested, not the strings: with --script "" the string is empty, and the run would
  // otherwise pass for one without a script and play the built-in scenario.
  const bool script_given = script_option->count() > 0 || script_positional->count() > 0;
  const std::string script_path = script_option->count() > 0 ? script_file : script_argument;
  if (script_given && script_path.empty()) {
    std::cerr << "stuntdrive: the script's file name is empty ('-' reads standard input; no script plays the "
                 "built-in scenario)\n";
    return 2;
  }
  const bool prefs_given = prefs_option->count() > 0;
  if (prefs_given && prefs_path.empty()) {
    std::cerr << "stuntdrive: the preference store's path is empty (--prefs-memory keeps the store in memory)\n";
    return 2;
  }
  // Both spellings of a store in memory meet in this one flag. The notice below is informative and
  // the run goes on.
  const bool prefs_in_memory = prefs_memory || (prefs_given && prefs_path == ":memory:");
  if (prefs_given && prefs_path == ":memory:") {
    std::cerr << "stuntdrive: --prefs :memory: is a preference store in memory, empty at the start and gone at the "
                 "end, as --prefs-memory (./:memory: names a file)\n";
  }
  const bool monkey = monkey_option->count() > 0;
  // An empty script_path means here that no script was given, since a given but empty one has
  // already returned.
  const bool default_scenario = script_path.empty() && !interactive && !monkey;

  app::PlayerOptions options;
  options.fps = fps;
  options.seed = seed;
  options.realtime = realtime;
  options.remote_preset = remote_preset;
  options.remote_values = remote_values;
  options.quiet = quiet;
  // The monkey is passed off as the built-in scenario here, so both get the same choice of store.
  options.prefs_path = app::ChoosePreferencePath(
      prefs_given ? std::optional<std::string>(prefs_path) : std::nullopt, prefs_in_memory, default_scenario || monkey);

  // Comes before every way of playing, so nothing is run even when a script or the monkey is also
  // asked for.
  if (print_prefs) return app::PrintPreferences(options.prefs_path, std::cout);

  if (monkey) {
    // The parser has no exclusion for this pair, so it is checked by hand with the same exit
    // status as a parse error.
    if (interactive) {
      std::cerr << "stuntdrive: --monkey and --interactive exclude each other\n";
      return 2;
    }
    if (from_option->count() == 0) return app::RunMonkey(options, monkey_seed, monkey_events, std::cout);
    std::ifstream file(monkey_from);
    std::stringstream set_up;
    set_up << file.rdbuf();
    // Tested after the read, but on the file alone: a failed open leaves its mark there. Inserting
    // an empty buffer marks only set_up, so an empty set-up script is accepted.
    if (!file) {
      std::cerr << "stuntdrive: cannot open the set-up script " << monkey_from << "\n";
      return 2;
    }
    // Must outlive the call below, which gets a pointer to it.
    const std::string text = set_up.str();
    return app::RunMonkey(options, monkey_seed, monkey_events, std::cout, &text);
  }
  if (default_scenario) {
    std::istringstream script(app::DefaultScenarioText());
    options.locate_line = app::DefaultScenarioLocation;
    return app::RunScript(options, script, std::cout);
  }
  // "-" and --interactive read the same stream. The prompt is set only for --interactive on a
  // terminal, so piped input leaves no prompts in the output.
  if (interactive || script_path == "-") {
    if (interactive && isatty(STDIN_FILENO)) options.prompt = "stuntdrive> ";
    return app::RunScript(options, std::cin, std::cout);
  }
  std::error_code ec;
  // Asked before opening, because opening a folder for reading can succeed on POSIX systems and
  // fail only at the first read. With `ec` the query does not throw; a missing path gives false
  // and is reported by the open below.
  if (std::filesystem::is_directory(script_path, ec)) {
    std::cerr << "stuntdrive: the script " << script_path << " is a folder, not a file\n";
    return 2;
  }
  std::ifstream script(script_path);
  if (!script) {
    std::cerr << "stuntdrive: cannot open the script " << script_path << "\n";
    return 2;
  }
  return app::RunScript(options, script, std::cout);
}
