#pragma once
// UTF-16 views of the engine's UTF-8 texts, for code that steps through a text one UTF-16
// code unit at a time (the objective and info typewriters).
//
// Decoding is strict: every ill-formed stretch of the UTF-8 input (a stray continuation
// byte, a truncated sequence, an overlong form, an encoded surrogate, a value above
// U+10FFFF, the bytes C0, C1, F5 to FF) becomes one U+FFFD per maximal ill-formed subpart,
// so what comes out is always valid and encodes back to valid UTF-8.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// The UTF-16 code units of a UTF-8 text.
std::u16string Utf8ToUtf16(std::string_view utf8);

// The UTF-8 form of UTF-16 code units; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

// A UTF-8 text rid of its ill-formed stretches (each replaced as Utf8ToUtf16 does).
std::string SanitizeUtf8(std::string_view utf8);

// Appends to `utf8` what typing unit `index` of `units` makes visible: its character, or,
// for the first unit of a surrogate pair, nothing (half a character cannot be shown; the
// whole character comes with the second unit). A lone surrogate appends U+FFFD.
void AppendTypedUnit(std::string& utf8, std::u16string_view units, std::size_t index);

}  // namespace engine
