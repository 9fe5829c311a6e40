#pragma once
// The player's own commands: time, input, the application and the network (InputCommands),
// what is on the screen, in the store and in the log (ReportCommands), and expectations
// (ExpectCommands).

#include "app/CommandRegistry.h"

namespace app {

void RegisterInputCommands(CommandRegistry& commands);
void RegisterReportCommands(CommandRegistry& commands);
void RegisterExpectCommands(CommandRegistry& commands);

inline void RegisterBuiltinCommands(CommandRegistry& commands) {
  RegisterInputCommands(commands);
  RegisterReportCommands(commands);
  RegisterExpectCommands(commands);
}

}  // namespace app
