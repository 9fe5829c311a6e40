// libFuzzer harness for the player's script language: the input is a script. Each line goes
// through the parser (SplitScriptLine), whose words must survive a round trip through Quote,
// and then the whole script runs on the game, so that every command's argument parsing and
// checks meet arbitrary words. A run steps at most kRunSeconds of simulated time, so that one
// input stays quick whatever times it asks for; the limit itself is part of what is checked.
// It is long enough for the boot, the menus and a scene load into either game mode (about
// 24 s) and a minute of play there; the seed corpus (fuzz/seeds) walks into each mode.
#include "app/Player.h"
#include "app/PlayerOptions.h"
#include "app/ScriptError.h"
#include "app/ScriptParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr double kRunSeconds = 90;
// Longer inputs add nothing the parser has not seen and slow every run.
constexpr size_t kMaxInput = 4096;

// A line that parses must give the same words again when they are quoted and joined.
void CheckRoundTrip(std::string_view line) {
  std::vector<std::string> words;
  try {
    words = app::SplitScriptLine(line);
  } catch (const app::ScriptError&) {
    return;
  }
  std::string joined;
  for (const std::string& word : words) joined += app::Quote(word) + ' ';
  if (app::SplitScriptLine(joined) != words) std::abort();
  for (const std::string& word : words) {
    try {
      (void)app::ParseNumber(word, "a number");
    } catch (const app::ScriptError&) {
    }
    try {
      (void)app::ParseCount(word, "a count");
    } catch (const app::ScriptError&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxInput) return -1;
  const std::string script(reinterpret_cast<const char*>(data), size);
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);) CheckRoundTrip(line);

  app::PlayerOptions options;
  options.quiet = true;
  options.max_run_seconds = kRunSeconds;
  std::istringstream in(script);
  std::ostringstream out;
  const int status = app::RunScript(options, in, out);
  if (status < 0 || status > 2) std::abort();
  return 0;
}
