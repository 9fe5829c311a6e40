#pragma once
// The values the simulated mobile ads SDK hands to its consumers.

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen };

// "banner", "interstitial", "rewarded", "app-open".
std::string_view FormatName(AdFormat format);
std::optional<AdFormat> ParseFormat(std::string_view name);

// A load request; the game sends none of the options a request can carry.
struct AdLoadRequest {
  std::map<std::string, std::string> extras;
};

// Why a load failed; only the message is meant for people (it may be empty).
struct AdLoadFailure {
  int code = 0;
  std::string message;
  const std::string& GetMessage() const { return message; }
};

// Why an ad could not be shown.
struct AdShowFailure {
  int code = 0;
  std::string message;
  const std::string& GetMessage() const { return message; }
};

// What an impression earned: a value in micro-units of the currency.
struct AdPaidValue {
  std::int64_t value = 0;
  std::string currency_code;
};

// The reward of a rewarded ad watched to its end.
struct EarnedReward {
  std::string type;
  double amount = 0;
};

enum class AdapterState { NotReady = 0, Ready = 1 };

// The readiness of each mediation adapter, by adapter name, in the order the SDK reports them.
struct InitializationStatus {
  std::map<std::string, AdapterState> adapters;
};

// A load call that fails inside the platform's Android runtime bridge.
class AndroidJavaException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class AdBannerSize { Banner, MediumRectangle };  // 320 x 50, 300 x 250
enum class AdScreenCorner { TopLeft, TopRight, BottomLeft, BottomRight };

// "320x50" / "300x250"; "top-left", "top-right", "bottom-left", "bottom-right".
std::string_view SizeName(AdBannerSize size);
std::string_view CornerName(AdScreenCorner corner);
std::optional<AdScreenCorner> ParseCorner(std::string_view name);

}  // namespace platform
