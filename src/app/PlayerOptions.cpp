/*
 * Picks the preference store's path by the first test that holds, so forcing memory beats even an
 * explicitly given path.
 */
#include "app/PlayerOptions.h"

#include "engine/prefs/PreferenceStore.h"

namespace app {

std::optional<std::string> ChoosePreferencePath(const std::optional<std::string>& given, bool force_memory,
                                                bool default_scenario) {
  if (force_memory) return std::nullopt;
  if (given) return given;
  if (default_scenario) return std::nullopt;
  return engine::PreferenceStore::DefaultPath("stuntdrive");
}

}  // namespace app
