#pragma once
// `stuntdrive --print-prefs`: the preference store's contents, one "key = value (type)" line
// each, without running the game.

#include <optional>
#include <ostream>
#include <string>

namespace app {

// `path` none: the in-memory store (always empty). A missing file is reported, not created.
// Returns the exit status.
int PrintPreferences(const std::optional<std::string>& path, std::ostream& out);

}  // namespace app
