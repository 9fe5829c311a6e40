#pragma once
// The player's commands and screen sections for the simulated platform: the ads SDK
// (AdsCommands), the consent SDK (ConsentCommands), the cloud services and the device clock
// (CloudCommands), and what the platform shows over the game (PlatformScreen). SetUpDevice
// prepares a run's device: its remote configuration from the options, and its events
// printed as event lines.

#include "app/CommandRegistry.h"
#include "app/ScreenSections.h"
#include "app/ScriptParser.h"
#include "engine/core/CallbackList.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

class EventPrinter;
struct PlayerOptions;

void RegisterAdsCommands(CommandRegistry& commands);
void RegisterConsentCommands(CommandRegistry& commands);
void RegisterCloudCommands(CommandRegistry& commands);
void RegisterPlatformScreenSections(ScreenSections& sections);

// Installs the engine's simulated device for a run. False with `error` set when an option is wrong.
bool SetUpDevice(engine::Engine& engine, const PlayerOptions& options, std::string* error);

// Prints the device's events (an ad shown, a banner loaded) through the run's printer while it
// lives. The printer goes before the engine, whose teardown still raises device events (the
// ads destroyed with their controllers), so this link is declared after the printer and ends
// before it.
class DeviceEventsPrintout {
 public:
  DeviceEventsPrintout(engine::Engine& engine, EventPrinter& events);
  ~DeviceEventsPrintout();
  DeviceEventsPrintout(const DeviceEventsPrintout&) = delete;
  DeviceEventsPrintout& operator=(const DeviceEventsPrintout&) = delete;

 private:
  engine::Engine& engine_;
  engine::ListenerId listener_;
};

// Applies "KEY=VALUE" to the remote configuration's server values; false when malformed.
bool ParseRemoteAssignment(std::string_view text, std::string* key, std::string* value);

}  // namespace app
