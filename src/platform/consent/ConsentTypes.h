#pragma once
// The values of the simulated consent SDK.

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
enum class DebugGeography { Disabled = 0, EEA = 1, NotEEA = 2 };

// "unknown", "not-required", "required", "obtained".
std::string_view ConsentStatusName(ConsentStatus status);

struct ConsentDebugOptions {
  DebugGeography debug_geography = DebugGeography::Disabled;
  std::vector<std::string> test_device_hashed_ids;
};

struct ConsentRequest {
  bool tag_for_under_age_of_consent = false;
  ConsentDebugOptions debug_options;
};

struct ConsentError {
  int code = 0;
  std::string message;
};

}  // namespace platform

// Logged as the error object itself: "ConsentError(code 1): message".
template <>
struct fmt::formatter<platform::ConsentError> : fmt::formatter<std::string_view> {
  template <typename Context>
  auto format(const platform::ConsentError& error, Context& ctx) const {
    return fmt::format_to(ctx.out(), "ConsentError(code {}): {}", error.code, error.message);
  }
};
