#pragma once
// `stuntdrive --print-prefs`: the preference store's contents, one "key = value (type)" line
// each, without running the game. Looking never touches: the file is read as it is, and
// nothing beside it is created, moved or repaired.

#include <optional>
#include <ostream>
#include <string>

namespace app {

// `path` none: the in-memory store (always empty). Returns the exit status: 0 when the
// contents were printed, 1 when the file is missing, damaged or cannot be read (said plainly).
int PrintPreferences(const std::optional<std::string>& path, std::ostream& out);

}  // namespace app
