#pragma once
// The player's commands and screen section for the start of the advertising layer
// (AdsStartupCommands.cpp): app relaunch, expect ads-sdk, expect remote-data.

#include "app/CommandRegistry.h"
#include "app/ScreenSections.h"

namespace app {

void RegisterAdsStartupCommands(CommandRegistry& commands, ScreenSections& sections);

}  // namespace app
