/*
 * Copies text byte by byte, turning control characters and backslashes into visible escapes.
 */
#include "ads/remote/LogText.h"

#include <fmt/format.h>

namespace ads {

std::string LogText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Taken as unsigned because a UTF-8 byte such as 0xc3 can be negative as a char and would then
    // count as below 0x20.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      // Doubled, so that a backslash followed by n in the text stays distinct from an escaped
      // newline.
      case '\\': out += "\\\\"; break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          out += fmt::format("\\x{:02x}", byte);
        } else {
          out += c;
        }
    }
  }
  return out;
}

}  // namespace ads
