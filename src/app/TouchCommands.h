#pragma once
// What covers a control, as expectations: `expect covered PATH [BY]`, `expect not-covered PATH`.

#include "app/CommandRegistry.h"
#include "app/ScreenSections.h"

namespace app {

void RegisterTouchCommands(CommandRegistry& commands, ScreenSections& sections);

}  // namespace app
