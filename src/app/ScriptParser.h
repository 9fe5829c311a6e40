#pragma once
// The player's script language, one command a line: words separated by blanks, "double
// quoted" words for texts with blanks (escapes \" \\ \n \t), and '#' starting a comment
// wherever a word could start. The same quoting is used when the player prints texts.

#include <string>
#include <string_view>
#include <vector>

namespace app {

// The words of one line; empty for a blank or comment line. Throws ScriptError.
std::vector<std::string> SplitScriptLine(std::string_view line);

// A text in double quotes with the escapes above, as the player prints it.
std::string Quote(std::string_view text);

// A text as it may be printed: its control characters escaped (\n, \r, \t, \xNN), so that
// nothing a script or a platform gives can start a line of its own or reach the terminal
// as a control sequence. Every line the player prints passes through it.
std::string Printable(std::string_view text);

// Numbers in scripts; `what` names the argument in the error ("seconds", "frames", ...).
double ParseNumber(std::string_view text, std::string_view what);
// A whole number from 0 up.
long long ParseCount(std::string_view text, std::string_view what);
// A number from 0 up.
double ParseNonNegative(std::string_view text, std::string_view what);

}  // namespace app
