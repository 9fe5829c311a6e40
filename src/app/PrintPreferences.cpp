#include "app/PrintPreferences.h"

#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"

#include <fmt/format.h>

#include <filesystem>
#include <memory>

namespace app {

int PrintPreferences(const std::optional<std::string>& path, std::ostream& out) {
  if (path && !std::filesystem::exists(*path)) {
    out << fmt::format("preferences at {}: none stored (no such file)\n", *path);
    return 0;
  }
  // Opening a damaged store logs why; show that on standard error.
  engine::ConsoleLogSink console;
  engine::Log::AddSink(&console);
  const std::unique_ptr<engine::PreferenceStore> store =
      path ? engine::PreferenceStore::Open(*path) : engine::PreferenceStore::OpenInMemory();
  engine::Log::RemoveSink(&console);
  const size_t keys = store->Entries().size();
  out << fmt::format("preferences {}: {} key{}\n", path ? "at " + *path : std::string("in memory"), keys,
                     keys == 1 ? "" : "s");
  out << store->Describe();
  return 0;
}

}  // namespace app
