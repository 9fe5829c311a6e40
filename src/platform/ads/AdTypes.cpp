/*
 * Turns the ad enums into fixed spellings, and format and corner names back into values. The
 * parsers compare against what the naming functions return, so each spelling is written once.
 */
#include "platform/ads/AdTypes.h"

namespace platform {

std::string_view FormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::AppOpen: return "app-open";
  }
  // Reached only by a value outside the enum.
  return "?";
}

std::optional<AdFormat> ParseFormat(std::string_view name) {
  // The match is exact: "Banner" gives nullopt. A new format has to join this list, or its name
  // will not parse.
  for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen}) {
    if (FormatName(f) == name) return f;
  }
  return std::nullopt;
}

std::string_view SizeName(AdBannerSize size) { return size == AdBannerSize::Banner ? "320x50" : "300x250"; }

std::string_view CornerName(AdScreenCorner corner) {
  switch (corner) {
    case AdScreenCorner::TopLeft: return "top-left";
    case AdScreenCorner::TopRight: return "top-right";
    case AdScreenCorner::BottomLeft: return "bottom-left";
    case AdScreenCorner::BottomRight: return "bottom-right";
  }
  return "?";
}

std::optional<AdScreenCorner> ParseCorner(std::string_view name) {
  // Listed by hand as well, so a new corner must be added here.
  for (AdScreenCorner c :
       {AdScreenCorner::TopLeft, AdScreenCorner::TopRight, AdScreenCorner::BottomLeft, AdScreenCorner::BottomRight}) {
    if (CornerName(c) == name) return c;
  }
  return std::nullopt;
}

}  // namespace platform
