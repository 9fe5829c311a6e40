/*
 * Reads stored text as a string, a truth value or a number, and builds the simulated server's
 * starting set. Every getter looks its key up and converts the text anew on each call, so a
 * changed value shows at the next read. The number getters accept a value only when the whole text
 * converts.
 */
#include "platform/cloud/RemoteConfigValues.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace platform {

// A key stored with empty text gives that empty text, not the default.
std::string RemoteConfigValues::GetString(std::string_view key, std::string_view default_value) const {
  auto it = values_.find(key);
  return it == values_.end() ? std::string(default_value) : it->second;
}

bool RemoteConfigValues::GetBool(std::string_view key, bool default_value) const {
  auto it = values_.find(key);
  if (it == values_.end()) return default_value;
  std::string lower = it->second;
  // The lambda takes unsigned char because tolower is undefined for negative char values.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "true" || lower == "1") return true;
  if (lower == "false" || lower == "0") return false;
  return default_value;
}

long long RemoteConfigValues::GetInt(std::string_view key, long long default_value) const {
  auto it = values_.find(key);
  if (it == values_.end()) return default_value;
  long long value = 0;
  const std::string& text = it->second;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Both checks are needed: "12abc" converts to 12 but stops before the end, while empty or
  // out-of-range text sets the error. Leading spaces or a plus sign also give the default.
  return error == std::errc() && end == text.data() + text.size() ? value : default_value;
}

double RemoteConfigValues::GetFloat(std::string_view key, double default_value) const {
  auto it = values_.find(key);
  if (it == values_.end()) return default_value;
  double value = 0;
  const std::string& text = it->second;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : default_value;
}

RemoteConfigValues RemoteConfigValues::Production() {
  RemoteConfigValues v;
  // Each pass fills one platform's keys: "IOS" gives the key "IOS_Banner" with the value
  // "test-unit/ios/banner".
  for (const char* platform : {"Android", "IOS"}) {
    const std::string p = platform;
    const std::string lower = p == "Android" ? "android" : "ios";
    v.Set(p + "_AdsFunctionality", "true");
    v.Set(p + "_Banner_Control", "true");
    v.Set(p + "_Interstitial_Control", "true");
    v.Set(p + "_Rewarded_Control", "true");
    v.Set(p + "_AppOpen_Control", "true");
    v.Set(p + "_App_ID", "test-app~" + lower);
    v.Set(p + "_Banner", "test-unit/" + lower + "/banner");
    v.Set(p + "_Banner_2", "test-unit/" + lower + "/banner-2");
    v.Set(p + "_Banner_Medium", "test-unit/" + lower + "/banner-medium");
    v.Set(p + "_Interstitial", "test-unit/" + lower + "/interstitial");
    v.Set(p + "_Rewarded", "test-unit/" + lower + "/rewarded");
    v.Set(p + "_AppOpen", "test-unit/" + lower + "/app-open");
  }
  return v;
}

}  // namespace platform
