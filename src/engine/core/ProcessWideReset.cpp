#include "engine/core/ProcessWideReset.h"

namespace engine {

namespace {

struct Entry {
  std::string_view what;
  ProcessWideReset::Reset reset;
};

// Built on first use, so registrations made during static initialisation of any file find it.
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}

}  // namespace

ProcessWideReset::ProcessWideReset(std::string_view what, Reset reset) { Entries().push_back({what, reset}); }

void ProcessWideReset::NewProcess() {
  for (const Entry& entry : Entries()) entry.reset();
}

std::vector<std::string_view> ProcessWideReset::Registered() {
  std::vector<std::string_view> names;
  for (const Entry& entry : Entries()) names.push_back(entry.what);
  return names;
}

}  // namespace engine
