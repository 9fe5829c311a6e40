#include "app/PlayerExtensions.h"

namespace app {

// Each part adds its own Register...(commands, sections) call here, kept in its own file of
// src/app/ (e.g. DrivingCommands.cpp). A command is a name of one or two words, its usage
// and help line, its argument counts and a handler that throws ScriptError for a mistake;
// a section is a title and a function returning its lines.
// WorldCommands.cpp: driving, walking, set-ups and world checks; the "world" section.
void RegisterWorldCommands(CommandRegistry& commands, ScreenSections& sections);

void RegisterPlayerExtensions(CommandRegistry& commands, ScreenSections& sections) {
  RegisterWorldCommands(commands, sections);
}

}  // namespace app
