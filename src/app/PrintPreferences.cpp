/*
 * Turns a single read of a preference file into a printout and an exit status. The read goes
 * through ReadWithoutChanging, and the status it gives picks the branch: the four kinds of failure
 * each write one message and return 1, while Ok falls through to the listing and returns 0. When
 * there is no path, the answer is given before any file or log sink is involved.
 */
#include "app/PrintPreferences.h"

#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"

#include <fmt/format.h>

namespace app {

int PrintPreferences(const std::optional<std::string>& path, std::ostream& out) {
  if (!path) {
    out << "preferences in memory: 0 keys\n";
    return 0;
  }
  using Status = engine::PreferenceStore::FileContents::Status;
  // Rows the store would skip are logged; show that on standard error.
  engine::ConsoleLogSink console;
  // The sink is a local added by pointer, so it has to be removed before this function returns.
  engine::Log::AddSink(&console);
  const engine::PreferenceStore::FileContents contents = engine::PreferenceStore::ReadWithoutChanging(*path);
  engine::Log::RemoveSink(&console);
  switch (contents.status) {
    case Status::Missing:
      out << fmt::format("preferences at {}: no such file\n", *path);
      return 1;
    case Status::Damaged:
      out << fmt::format("preferences at {}: the file is damaged or not a preference store ({}); it was left as it is\n",
                         *path, contents.reason);
      return 1;
    case Status::NotOurs:
      out << fmt::format("preferences at {}: the file is a database of another kind, not a preference store ({}); it was "
                         "left as it is\n",
                         *path, contents.reason);
      return 1;
    case Status::Unreadable:
      out << fmt::format("preferences at {}: the file cannot be read ({})\n", *path, contents.reason);
      return 1;
    case Status::Ok:
      break;
  }
  const size_t keys = contents.entries.size();
  out << fmt::format("preferences at {}: {} key{}\n", *path, keys, keys == 1 ? "" : "s");
  out << engine::PreferenceStore::Describe(contents.entries);
  return 0;
}

}  // namespace app
