// Numbers in the .NET styles the game's texts are written in.
#include "engine/text/NumberFormat.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

TEST(NumberFormat, FixedRoundsTheExactValueHalfAwayFromZero) {
  struct Case {
    float value;
    int decimals;
    const char* text;
  };
  // Ties such as 12.25, which a float holds exactly, go away from zero on both sides: 12.3 and
  // -12.3. Other values are decided by what the float really holds, not by the literal.
  const Case cases[] = {
      {95.0f, 1, "95.0"},   {12.25f, 1, "12.3"},  {12.75f, 1, "12.8"},  {-12.25f, 1, "-12.3"},
      {0.35f, 1, "0.3"},    // 0.3499999940…: not a tie
      {0.15f, 1, "0.2"},    // 0.1500000059…
      {99.99f, 1, "100.0"}, {0.0f, 1, "0.0"},     {2.5f, 0, "3"},       {1.125f, 2, "1.13"},
      {100.0f, 1, "100.0"}, {49.9f, 1, "49.9"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.value;
  EXPECT_EQ(FormatFixed(std::numeric_limits<float>::quiet_NaN(), 1), "NaN");
  EXPECT_EQ(FormatFixed(-std::numeric_limits<float>::infinity(), 1), "-∞");
}

TEST(NumberFormat, GeneralIsTheShortestFormThatReadsBack) {
  struct Case {
    float value;
    const char* text;
  };
  // The switch to an exponent is pinned from both ends: 0.0001 stays plain and 0.00001 becomes
  // 1E-05, while 1234567 stays plain and 10000000 becomes 1E+07. Negative zero keeps its sign.
  const Case cases[] = {
      {5.0f, "5"},          {4.9f, "4.9"},        {20.0f, "20"},          {0.1f, "0.1"},
      {-2.5f, "-2.5"},      {0.0001f, "0.0001"},  {0.00001f, "1E-05"},    {1234567.0f, "1234567"},
      {10000000.0f, "1E+07"}, {123.456f, "123.456"}, {0.0f, "0"},          {-0.0f, "-0"},
      {2.5e-6f, "2.5E-06"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatGeneral(c.value), c.text) << c.value;
}

TEST(NumberFormat, AppendingReusesTheCallersBuffer) {
  // Both functions add at the end and leave earlier contents alone, so pieces can be joined
  // without temporary strings.
  fmt::memory_buffer out;
  AppendFixed(out, 42.5f, 1);
  out.push_back('/');
  AppendGeneral(out, 5.0f);
  EXPECT_EQ(fmt::to_string(out), "42.5/5");
}

}  // namespace
}  // namespace engine
