#pragma once
// Remote configuration values by key, as strings with typed getters. A getter returns its
// default when the key is missing or its value does not read as that type.

#include <map>
#include <string>
#include <string_view>

namespace platform {

class RemoteConfigValues {
 public:
  RemoteConfigValues() = default;
  explicit RemoteConfigValues(std::map<std::string, std::string, std::less<>> values) : values_(std::move(values)) {}

  bool HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }
  std::string GetString(std::string_view key, std::string_view default_value = "") const;
  // "true"/"false" in any case, or "1"/"0".
  bool GetBool(std::string_view key, bool default_value = false) const;
  long long GetInt(std::string_view key, long long default_value = 0) const;
  double GetFloat(std::string_view key, double default_value = 0) const;

  const std::map<std::string, std::string, std::less<>>& All() const { return values_; }
  void Set(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }
  void Unset(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
  }
  void Clear() { values_.clear(); }

  // The configuration the simulated server starts with: every format switched on and test ad
  // units whose ids are plainly not real ones.
  static RemoteConfigValues Production();

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace platform
