/*
 * Prepares the simulated device for a run and links its events to the run's printer. SetUpDevice
 * writes the remote preset and the assignments into the cloud server's settings, while
 * DeviceEventsPrintout holds a listener from its construction to its destruction.
 */
#include "app/EventPrinter.h"
#include "app/PlatformCommands.h"
#include "app/PlayerOptions.h"
#include "platform/device/SimulatedDevice.h"

#include <fmt/format.h>

namespace app {

bool ParseRemoteAssignment(std::string_view text, std::string* key, std::string* value) {
  const size_t eq = text.find('=');
  // Only the first "=" splits: "a=b=c" gives "a" and "b=c", and "a=" gives an empty value. "a" and
  // "=b" are refused with the outputs untouched.
  if (eq == std::string_view::npos || eq == 0) return false;
  *key = std::string(text.substr(0, eq));
  *value = std::string(text.substr(eq + 1));
  return true;
}

bool SetUpDevice(engine::Engine& engine, const PlayerOptions& options, std::string* error) {
  platform::SimulatedDevice& device = platform::SimulatedDevice::Of(engine);
  platform::RemoteConfigValues& server = device.Cloud().Settings().server;
  // "production" matches neither branch, which leaves the server's values as they were.
  if (options.remote_preset == "empty") {
    server.Clear();
  } else if (options.remote_preset != "production") {
    *error = fmt::format("unknown remote preset \"{}\" (production or empty)", options.remote_preset);
    return false;
  }
  // Assignments follow the preset, so "empty" cannot wipe them. A malformed one stops the loop
  // with the earlier ones already set.
  for (const std::string& assignment : options.remote_values) {
    std::string key, value;
    if (!ParseRemoteAssignment(assignment, &key, &value)) {
      *error = fmt::format("--remote takes KEY=VALUE, not \"{}\"", assignment);
      return false;
    }
    server.Set(std::move(key), std::move(value));
  }
  return true;
}

DeviceEventsPrintout::DeviceEventsPrintout(engine::Engine& engine, EventPrinter& events)
    : engine_(engine),
      listener_(platform::SimulatedDevice::Of(engine).Events().Add(
          [&events](std::string_view line) { events.Event(line); })) {}

DeviceEventsPrintout::~DeviceEventsPrintout() { platform::SimulatedDevice::Of(engine_).Events().Remove(listener_); }

}  // namespace app
