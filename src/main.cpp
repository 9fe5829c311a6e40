// stuntdrive: the headless player. Parses the command line and hands the script to the player.
#include "app/CommandRegistry.h"
#include "app/DefaultScenario.h"
#include "app/Player.h"
#include "app/PlayerCatalog.h"
#include "app/PlayerOptions.h"
#include "app/PrintPreferences.h"
#include "engine/prefs/PreferenceStore.h"

#include <CLI/CLI.hpp>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

std::string Footer() {
  return "Script: one command a line; '#' starts a comment; \"double quotes\" hold texts with blanks.\n"
         "Commands:\n" +
         app::MakePlayerCatalog().commands.HelpText() +
         "\n"
         "Preferences: the built-in scenario runs on an empty store in memory unless --prefs is given,\n"
         "so it gives the same result every time; a script runs on the store at --prefs, else on the\n"
         "user's store (" +
         engine::PreferenceStore::DefaultPath("stuntdrive") +
         "); --prefs-memory forces the store in memory.\n"
         "Exit status: 0 every expectation held, 1 an expectation failed, 2 a script error.\n";
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Stunt Drive's headless player: runs the game frame by frame from a script and prints what a\n"
               "person holding the phone would see. With no script it plays its built-in default scenario.",
               "stuntdrive"};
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

  CLI::Option* script_option = cli.add_option("--script", script_file, "run the script in FILE ('-': standard input)")
                                   ->type_name("FILE");
  CLI::Option* script_positional =
      cli.add_option("script", script_argument, "the same as --script")->type_name("FILE")->excludes(script_option);
  CLI::Option* prefs_option =
      cli.add_option("--prefs", prefs_path, "the preference store's database file")->type_name("PATH");
  cli.add_flag("--prefs-memory", prefs_memory, "use an empty preference store in memory")->excludes(prefs_option);
  cli.add_flag("--print-prefs", print_prefs, "print the preference store's contents and exit");
  cli.add_option("--fps", fps, "frames per second of game time")
      ->capture_default_str()
      ->check(
          [](const std::string& text) {
            double value = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            const bool ok = error == std::errc() && end == text.data() + text.size() && value > 0;
            return ok ? std::string() : std::string("the frame rate must be a number above 0");
          },
          "ABOVE 0");
  cli.add_option("--seed", seed, "the random seed")->capture_default_str();
  cli.add_flag("--realtime", realtime, "pace frames by the wall clock");
  cli.add_flag("--quiet", quiet, "print only the results of screen, prefs, log and expect");
  cli.add_flag("--interactive", interactive, "read commands from standard input, at a prompt on a terminal")
      ->excludes(script_option)
      ->excludes(script_positional);
  cli.footer(Footer());

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return cli.exit(error) == 0 ? 0 : 2;
  }

  const std::string script_path = script_option->count() > 0 ? script_file : script_argument;
  const bool default_scenario = script_path.empty() && !interactive;

  app::PlayerOptions options;
  options.fps = fps;
  options.seed = seed;
  options.realtime = realtime;
  options.quiet = quiet;
  options.prefs_path = app::ChoosePreferencePath(
      prefs_option->count() > 0 ? std::optional<std::string>(prefs_path) : std::nullopt, prefs_memory,
      default_scenario);

  if (print_prefs) return app::PrintPreferences(options.prefs_path, std::cout);

  if (default_scenario) {
    std::istringstream script(app::DefaultScenarioText());
    options.locate_line = app::DefaultScenarioLocation;
    return app::RunScript(options, script, std::cout);
  }
  if (interactive || script_path == "-") {
    if (interactive && isatty(STDIN_FILENO)) options.prompt = "stuntdrive> ";
    return app::RunScript(options, std::cin, std::cout);
  }
  std::ifstream script(script_path);
  if (!script) {
    std::cerr << "stuntdrive: cannot open the script " << script_path << "\n";
    return 2;
  }
  return app::RunScript(options, script, std::cout);
}
