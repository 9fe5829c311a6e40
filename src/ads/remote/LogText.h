#pragma once
// Text that came from outside (a remote value) made safe for a log line: the text is kept,
// but control characters are escaped ("\n", "\x1b"), so a value cannot start a line of its
// own or drive a terminal.

#include <string>
#include <string_view>

namespace ads {

std::string LogText(std::string_view text);

}  // namespace ads
