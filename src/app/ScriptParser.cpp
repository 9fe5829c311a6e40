/*
 * Splits script lines into words, reads numbers from them, and turns texts back into a printable
 * form. Input that does not fit ends in a ScriptError instead of a default value. Quote writes the
 * same four escapes that SplitScriptLine reads, so a quoted text comes back as the same single
 * word; a change to one needs the same change in the other.
 */
#include "app/ScriptParser.h"

#include "app/ScriptError.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace app {

namespace {
// Counting '\r' as a blank keeps a Windows line ending from sticking to the last word.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

std::vector<std::string> SplitScriptLine(std::string_view line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    if (IsBlank(line[i])) {
      ++i;
      continue;
    }
    // Tested only where a word starts: a#b stays one word, while a #b gives just a.
    if (line[i] == '#') break;
    std::string word;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c != '\\') {
          word += c;
          continue;
        }
        // A backslash at the very end leaves `closed` false, so the line is refused below.
        if (i == line.size()) break;
        const char e = line[i++];
        switch (e) {
          case '"': word += '"'; break;
          case '\\': word += '\\'; break;
          case 'n': word += '\n'; break;
          case 't': word += '\t'; break;
          default: throw ScriptError(fmt::format("unknown escape \\{} in a quoted text", e));
        }
      }
      if (!closed) throw ScriptError("a quoted text is not closed");
      // "a"b is refused here, not split into two words. An empty pair of quotes does give a word,
      // an empty one.
      if (i < line.size() && !IsBlank(line[i])) throw ScriptError("a quoted text must be followed by a blank");
    } else {
      while (i < line.size() && !IsBlank(line[i])) word += line[i++];
    }
    words.push_back(std::move(word));
  }
  return words;
}

std::string Quote(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  out += '"';
  return out;
}

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        // Bytes from 0x80 up can be negative as char; the cast keeps them out of this test, so
        // UTF-8 text passes unchanged.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
          out += fmt::format("\\x{:02x}", static_cast<unsigned char>(c));
        } else {
          out += c;
        }
    }
  }
  return out;
}

double ParseNumber(std::string_view text, std::string_view what) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character that does not fit, so 1.5s is caught by comparing ptr
  // with end. It also accepts inf and nan, which isfinite turns away.
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) {
    throw ScriptError(fmt::format("bad number for {}: \"{}\"", what, text));
  }
  return value;
}

double ParseNonNegative(std::string_view text, std::string_view what) {
  const double value = ParseNumber(text, what);
  if (value < 0) throw ScriptError(fmt::format("{} must not be negative: \"{}\"", what, text));
  return value;
}

long long ParseCount(std::string_view text, std::string_view what) {
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) {
    throw ScriptError(fmt::format("bad whole number for {}: \"{}\"", what, text));
  }
  if (value < 0) throw ScriptError(fmt::format("{} must not be negative: \"{}\"", what, text));
  return value;
}

}  // namespace app
