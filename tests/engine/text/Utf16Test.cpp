// UTF-8 texts seen as UTF-16 code units: well-formed texts round-trip, ill-formed stretches
// become U+FFFD (one per maximal ill-formed subpart), and typing unit by unit never shows
// half a character.
#include "engine/text/Utf16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

const std::string kFffd = "\xEF\xBF\xBD";

TEST(Utf16Test, WellFormedTextsGiveTheirUnitsAndComeBackUnchanged) {
  struct Case {
    std::string utf8;
    std::u16string units;
  };
  const std::vector<Case> cases = {
      {"", u""},
      {"Go!", u"Go!"},
      {"caf\xC3\xA9", u"caf\u00E9"},                       // two-byte form
      {"\xE2\x82\xAC" "5", u"\u20AC" "5"},                  // three-byte form
      {"\xF0\x9F\x9A\x97", u"\xD83D\xDE97"},               // outside the basic plane: a pair
      {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},               // the last code point
      {"\xEF\xBF\xBD", u"\uFFFD"},                         // a replacement character as such
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.units) << c.utf8;
    EXPECT_EQ(Utf16ToUtf8(c.units), c.utf8) << c.utf8;
    EXPECT_EQ(SanitizeUtf8(c.utf8), c.utf8) << c.utf8;
  }
}

TEST(Utf16Test, IllFormedStretchesBecomeOneReplacementPerMaximalSubpart) {
  struct Case {
    const char* what;
    std::string utf8;
    std::string sanitized;
  };
  const std::string f = kFffd;
  const std::vector<Case> cases = {
      {"stray continuation", "a\x80z", "a" + f + "z"},
      {"overlong slash", "\xC0\xAF", f + f},
      {"overlong three-byte", "\xE0\x80\xAF", f + f + f},
      {"encoded surrogate", "\xED\xA0\x80", f + f + f},
      {"above U+10FFFF", "\xF4\x90\x80\x80", f + f + f + f},
      {"never a lead byte", "\xF5\xFF", f + f},
      {"truncated at the end", "ok\xE2\x82", "ok" + f},
      {"truncated four-byte", "\xF0\x9F\x9A", f},
      {"truncated before ASCII", "\xE2\x82" "A", f + "A"},
      {"truncated before a lead", "\xC3\xF0\x9F\x9A\x97", f + "\xF0\x9F\x9A\x97"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SanitizeUtf8(c.utf8), c.sanitized) << c.what;
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(c.utf8)), c.sanitized) << c.what;
  }
}

TEST(Utf16Test, LoneSurrogatesEncodeAsReplacement) {
  EXPECT_EQ(Utf16ToUtf8(u"a\xD83D"), "a" + kFffd);
  EXPECT_EQ(Utf16ToUtf8(u"\xDE97z"), kFffd + "z");
  EXPECT_EQ(Utf16ToUtf8(u"\xDE97\xD83D"), kFffd + kFffd);
}

// What a typewriter shows after each unit of a text with a pair and an ill-formed byte.
TEST(Utf16Test, TypingShowsAPairWholeWithItsSecondUnit) {
  const std::u16string units = Utf8ToUtf16("a\xF0\x9F\x9A\x97\xFF" "b");
  ASSERT_EQ(units.size(), 5u);
  std::string shown;
  std::vector<std::string> steps;
  for (std::size_t i = 0; i < units.size(); ++i) {
    AppendTypedUnit(shown, units, i);
    steps.push_back(shown);
  }
  const std::string car = "\xF0\x9F\x9A\x97";
  EXPECT_EQ(steps, (std::vector<std::string>{"a", "a", "a" + car, "a" + car + kFffd, "a" + car + kFffd + "b"}));
  // Past the end nothing is added.
  AppendTypedUnit(shown, units, units.size());
  EXPECT_EQ(shown, "a" + car + kFffd + "b");
}

TEST(Utf16Test, TypingLoneSurrogatesShowsReplacements) {
  const std::u16string units = {char16_t{0xD83D}, u'x', char16_t{0xDE97}};
  std::string shown;
  for (std::size_t i = 0; i < units.size(); ++i) AppendTypedUnit(shown, units, i);
  EXPECT_EQ(shown, kFffd + "x" + kFffd);
}

}  // namespace
}  // namespace engine
