#include "engine/text/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string_view>

namespace engine {

namespace {

constexpr double kPowersOfTen[] = {1.0, 10.0, 100.0, 1000.0};

// True when the value was written as NaN or an infinity.
bool AppendNonFinite(fmt::memory_buffer& out, float value) {
  if (std::isnan(value)) {
    fmt::format_to(std::back_inserter(out), "NaN");
  } else if (std::isinf(value)) {
    fmt::format_to(std::back_inserter(out), "{}∞", value < 0 ? "-" : "");
  } else {
    return false;
  }
  return true;
}

}  // namespace

void AppendFixed(fmt::memory_buffer& out, float value, int decimals) {
  if (AppendNonFinite(out, value)) return;
  decimals = std::clamp(decimals, 0, 3);
  const double exact = value;
  // A float has 24 significant bits, so scaling by up to 1000 is exact in a double: a tie
  // (a fraction of exactly one half after scaling) is seen for what it is.
  const double scaled = exact * kPowersOfTen[decimals];
  const double whole = std::trunc(scaled);
  if (std::fabs(scaled - whole) == 0.5) {
    const double away = whole + (scaled < 0 ? -1.0 : 1.0);
    fmt::format_to(std::back_inserter(out), "{:.{}f}", away / kPowersOfTen[decimals], decimals);
    return;
  }
  fmt::format_to(std::back_inserter(out), "{:.{}f}", exact, decimals);
}

std::string FormatFixed(float value, int decimals) {
  fmt::memory_buffer out;
  AppendFixed(out, value, decimals);
  return fmt::to_string(out);
}

void AppendGeneral(fmt::memory_buffer& out, float value) {
  if (AppendNonFinite(out, value)) return;
  auto put = std::back_inserter(out);
  if (value == 0.0f) {
    fmt::format_to(put, "{}", std::signbit(value) ? "-0" : "0");
    return;
  }
  // The shortest round-trip digits, in whichever form fmt chose; taken apart into the
  // significant digits and the power of ten of the first one.
  char shortest[32];
  const auto end = fmt::format_to_n(shortest, sizeof shortest - 1, "{}", std::fabs(value)).out;
  const std::string_view text(shortest, static_cast<size_t>(end - shortest));
  const size_t e = text.find('e');
  const std::string_view number = text.substr(0, e);
  int exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view exponent_text = text.substr(e + 1);
    if (!exponent_text.empty() && exponent_text.front() == '+') exponent_text.remove_prefix(1);
    std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);
  }
  const size_t point = std::min(number.find('.'), number.size());
  char digits[32];
  size_t count = 0;
  int first = -1;  // position of the first significant digit, counted from the point
  for (size_t i = 0; i < number.size(); ++i) {
    const char c = number[i];
    if (c == '.' || (count == 0 && c == '0')) continue;
    if (count == 0) first = i < point ? static_cast<int>(point - i) - 1 : -static_cast<int>(i - point);
    if (count < sizeof digits) digits[count++] = c;
  }
  while (count > 1 && digits[count - 1] == '0') --count;
  exponent += first;
  const std::string_view all(digits, count);
  if (value < 0) fmt::format_to(put, "-");
  if (exponent >= 7 || exponent < -4) {
    fmt::format_to(put, "{}", all.substr(0, 1));
    if (count > 1) fmt::format_to(put, ".{}", all.substr(1));
    fmt::format_to(put, "E{}{:02}", exponent < 0 ? '-' : '+', std::abs(exponent));
  } else if (exponent < 0) {
    fmt::format_to(put, "0.{:0>{}}{}", "", -exponent - 1, all);
  } else if (count <= static_cast<size_t>(exponent) + 1) {
    fmt::format_to(put, "{}{:0>{}}", all, "", static_cast<size_t>(exponent) + 1 - count);
  } else {
    const size_t whole = static_cast<size_t>(exponent) + 1;
    fmt::format_to(put, "{}.{}", all.substr(0, whole), all.substr(whole));
  }
}

std::string FormatGeneral(float value) {
  fmt::memory_buffer out;
  AppendGeneral(out, value);
  return fmt::to_string(out);
}

}  // namespace engine
