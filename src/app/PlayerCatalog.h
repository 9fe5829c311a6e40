#pragma once
// Everything the player knows: its script commands and the extra sections of `screen`.

#include "app/CommandRegistry.h"
#include "app/ScreenSections.h"

namespace app {

struct PlayerCatalog {
  CommandRegistry commands;
  ScreenSections sections;
};

// The built-in commands, then what RegisterPlayerExtensions adds.
PlayerCatalog MakePlayerCatalog();

}  // namespace app
