/*
 * Converts text between UTF-8 and UTF-16 one code point at a time. DecodeOne reads a code point
 * from the UTF-8 bytes and moves the caller's position on, and AppendUtf16 or AppendUtf8 writes it
 * out again; SanitizeUtf8 is that same decoder joined to the UTF-8 writer. In the other direction,
 * surrogate pairs are joined before encoding and lone halves are replaced. The append helpers do
 * no checking of their own, so they rely on their callers to pass valid code points.
 */
#include "engine/text/Utf16.h"

namespace engine {

namespace {

constexpr char16_t kHighSurrogateFirst = 0xD800;
constexpr char16_t kLowSurrogateFirst = 0xDC00;
constexpr char16_t kSurrogateEnd = 0xE000;

bool IsHighSurrogate(char16_t unit) { return unit >= kHighSurrogateFirst && unit < kLowSurrogateFirst; }
bool IsLowSurrogate(char16_t unit) { return unit >= kLowSurrogateFirst && unit < kSurrogateEnd; }

// The allowed range of the second byte after a lead byte (the later ones are 80..BF);
// this is what rules out overlong forms, surrogates and values above U+10FFFF.
struct LeadByte {
  int length = 0;  // 0: not a lead byte
  unsigned char second_min = 0x80;
  unsigned char second_max = 0xBF;
  char32_t bits = 0;
};

// The tests for E0, ED, F0 and F4 must come before the wider ranges that contain them, since those
// four narrow the second byte. ED followed by A0 would decode to U+D800, a surrogate, so ED stops
// at 9F; E0 followed by 80 to 9F would give a value below U+0800, which fits in two bytes.
LeadByte ReadLead(unsigned char b) {
  if (b < 0x80) return {1, 0, 0, b};
  if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF, static_cast<char32_t>(b & 0x1F)};
  if (b == 0xE0) return {3, 0xA0, 0xBF, 0};
  if (b == 0xED) return {3, 0x80, 0x9F, 0xD};
  if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF, static_cast<char32_t>(b & 0x0F)};
  if (b == 0xF0) return {4, 0x90, 0xBF, 0};
  if (b == 0xF4) return {4, 0x80, 0x8F, 4};
  if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF, static_cast<char32_t>(b & 0x07)};
  return {};
}

// Decodes the character at `pos`, advancing `pos` past it, or past its maximal ill-formed
// subpart (then U+FFFD).
char32_t DecodeOne(std::string_view utf8, std::size_t& pos) {
  // Needs `pos` inside the text; the callers' loop conditions ensure it. The lead byte is consumed
  // even when it is invalid, so those loops move forward on each call.
  const LeadByte lead = ReadLead(static_cast<unsigned char>(utf8[pos]));
  ++pos;
  if (lead.length == 0) return kReplacementCharacter;
  char32_t code = lead.bits;
  for (int i = 1; i < lead.length; ++i) {
    if (pos >= utf8.size()) return kReplacementCharacter;
    const auto b = static_cast<unsigned char>(utf8[pos]);
    const unsigned char min = i == 1 ? lead.second_min : 0x80;
    const unsigned char max = i == 1 ? lead.second_max : 0xBF;
    // The offending byte is not consumed, so the next call reads it as a possible lead: E2 82 41
    // gives one U+FFFD and then "A".
    if (b < min || b > max) return kReplacementCharacter;
    // Each later byte adds six bits: for E2 82 AC the code goes from 2 to 0x82 to 0x20AC.
    code = (code << 6) | (b & 0x3F);
    ++pos;
  }
  return code;
}

void AppendUtf16(std::u16string& out, char32_t code) {
  if (code < 0x10000) {
    out.push_back(static_cast<char16_t>(code));
    return;
  }
  // The remaining 20 bits are split into two halves of ten: U+1F600 leaves 0xF600, which gives
  // D83D and DE00.
  code -= 0x10000;
  out.push_back(static_cast<char16_t>(kHighSurrogateFirst + (code >> 10)));
  out.push_back(static_cast<char16_t>(kLowSurrogateFirst + (code & 0x3FF)));
}

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

char32_t CombineSurrogates(char16_t high, char16_t low) {
  return 0x10000 + ((static_cast<char32_t>(high - kHighSurrogateFirst) << 10) | (low - kLowSurrogateFirst));
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  // Enough for the whole result: no sequence yields more units than it has bytes, the longest
  // being four bytes for two units.
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) AppendUtf16(out, DecodeOne(utf8, pos));
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  // Only a lower bound, as one unit can take up to three bytes; the string grows when it needs
  // more.
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char16_t unit = utf16[i];
    if (IsHighSurrogate(unit) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1])) {
      AppendUtf8(out, CombineSurrogates(unit, utf16[i + 1]));
      // The low surrogate went out with its pair; without this step it would be met again as a
      // lone one.
      ++i;
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      AppendUtf8(out, kReplacementCharacter);
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

std::string SanitizeUtf8(std::string_view utf8) {
  std::string out;
  // Ill-formed input can outgrow this, since a single bad byte becomes the three bytes of U+FFFD.
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) AppendUtf8(out, DecodeOne(utf8, pos));
  return out;
}

void AppendTypedUnit(std::string& utf8, std::u16string_view units, std::size_t index) {
  if (index >= units.size()) return;
  const char16_t unit = units[index];
  if (IsHighSurrogate(unit)) {
    // The pair shows whole with its second unit; a high surrogate without one is lone.
    if (index + 1 < units.size() && IsLowSurrogate(units[index + 1])) return;
    AppendUtf8(utf8, kReplacementCharacter);
  } else if (IsLowSurrogate(unit)) {
    if (index > 0 && IsHighSurrogate(units[index - 1])) {
      AppendUtf8(utf8, CombineSurrogates(units[index - 1], unit));
    } else {
      AppendUtf8(utf8, kReplacementCharacter);
    }
  } else {
    AppendUtf8(utf8, unit);
  }
}

}  // namespace engine
