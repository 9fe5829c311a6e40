#include "app/PlayerExtensions.h"

#include "app/AdsStartupCommands.h"
#include "app/PlatformCommands.h"
#include "app/TouchCommands.h"

namespace app {

// Each area of the game registers its commands and sections here, from its own file of
// src/app/ (CarCommands.cpp, AdsCommands.cpp, ...). A command is a name of one or two words, its usage
// and help line, its argument counts and a handler that throws ScriptError for a mistake;
// a section is a title and a function returning its lines.
void RegisterPlayerExtensions(CommandRegistry& commands, ScreenSections& sections) {
  RegisterTouchCommands(commands, sections);
  RegisterSoundCommands(commands, sections);
  RegisterMessageCommands(commands);
  RegisterWorldCommands(commands, sections);
  RegisterAdsCommands(commands);
  RegisterConsentCommands(commands);
  RegisterCloudCommands(commands);
  RegisterPlatformScreenSections(sections);
  RegisterAxisCommands(commands);
  RegisterCarCommands(commands);
  RegisterAdsStartupCommands(commands, sections);
  RegisterFuelCommands(commands);
  RegisterPickupCommands(commands);
  RegisterMonkeyCommands(commands);
}

}  // namespace app
