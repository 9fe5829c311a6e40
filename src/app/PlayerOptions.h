#pragma once
// How one run of the player is set up: frame rate, seed, pacing, output, the preference
// store and the scenes. The command line fills it; tests fill it in-process.

#include "engine/core/Engine.h"
#include "scenes/SceneCatalog.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app {

class Player;

// The player's bounds on its own numbers; anything outside them is an option or script error.
struct PlayerLimits {
  static constexpr double kMinFps = 1;
  static constexpr double kMaxFps = 1000;
  // All the frames of one run together: 10 days of simulated time.
  static constexpr double kMaxRunSeconds = 10 * 24 * 3600.0;
  // Pointer coordinates, in pixels from the top-left corner: 0 up to this.
  static constexpr double kMaxPointerCoordinate = 100000;
};

struct PlayerOptions {
  double fps = 60;  // PlayerLimits::kMinFps to kMaxFps
  std::uint32_t seed = 0;
  // The simulated time one run may step in all; a harness that runs many short scripts lowers it.
  double max_run_seconds = PlayerLimits::kMaxRunSeconds;
  // Sleep so that frames follow the wall clock (the player only; never in tests).
  bool realtime = false;
  // Print only the results of screen, prefs, log and expect (and script errors).
  bool quiet = false;
  // The preference store's database; none: a store in memory, empty at the start.
  std::optional<std::string> prefs_path;
  // Printed before each line is read (interactive use).
  std::string prompt;
  // The remote configuration the simulated server starts with: a preset ("production": every
  // ad format on with test ad units; "empty": no keys), then "KEY=VALUE" assignments in order.
  std::string remote_preset = "production";
  std::vector<std::string> remote_values;
  // Where a script line comes from, for messages ("10-boot.play:5"); optional.
  std::function<std::string(int line)> locate_line;
  // The scenes and the first one; the game's by default.
  std::function<void(engine::Engine&)> register_scenes = scenes::RegisterGameScenes;
  std::string first_scene = scenes::kFirstScene;
  // Runs with the player once the first scene is loaded, before the script's first line (the
  // monkey's runs of several games).
  std::function<void(Player&)> before_script;
};

// The store the command line asks for: in memory when forced, or when the built-in default
// scenario runs without an explicit path (so that it gives the same result every time);
// else the given path or the user's default database.
std::optional<std::string> ChoosePreferencePath(const std::optional<std::string>& given, bool force_memory,
                                                bool default_scenario);

}  // namespace app
