/*
 * Stores the ad behaviours under string keys and answers what applies to a given load or show.
 * AdTarget turns a target into its key, the setters write under that key, and Find tries the unit,
 * format and general keys in turn. Where nothing is set, built-in defaults apply.
 */
#include "platform/ads/AdsSettings.h"

namespace platform {

// Text that is no format name is taken as an ad unit id, so a misspelt format raises no error.
AdTarget AdTarget::Parse(std::string_view text) {
  if (text == "all") return {};
  if (auto format = ParseFormat(text)) return {format, {}};
  return {std::nullopt, std::string(text)};
}

// The prefixes keep units and formats apart: "rewarded" becomes "format:rewarded", an id "x1"
// becomes "unit:x1". A unit hides a format set beside it.
std::string AdTarget::Key() const {
  if (!unit.empty()) return "unit:" + unit;
  if (format) return "format:" + std::string(FormatName(*format));
  return "all";
}

AdsSettings::AdsSettings() {
  adapters = {{"PrimaryNetworkAdapter", AdapterState::Ready}, {"SecondaryNetworkAdapter", AdapterState::Ready}};
}

template <typename T>
const T* AdsSettings::Find(const std::map<std::string, T>& map, AdFormat format, std::string_view unit) {
  for (const std::string& key : {AdTarget{std::nullopt, std::string(unit)}.Key(), AdTarget{format, {}}.Key(),
                                 std::string("all")}) {
    if (auto it = map.find(key); it != map.end()) return &it->second;
  }
  return nullptr;
}

LoadBehaviour AdsSettings::LoadFor(AdFormat format, std::string_view unit) const {
  const LoadBehaviour* found = Find(load_, format, unit);
  // The default behaviour is Fill.
  return found ? *found : LoadBehaviour{};
}

double AdsSettings::LatencyFor(AdFormat format, std::string_view unit) const {
  if (const double* found = Find(latency_, format, unit)) return *found;
  // Unless a setting says otherwise: a banner or app-open ad in 1 s, an interstitial in 1.5 s,
  // a rewarded ad in 2 s.
  switch (format) {
    case AdFormat::Interstitial: return 1.5;
    case AdFormat::Rewarded: return 2.0;
    case AdFormat::Banner:
    case AdFormat::AppOpen: return 1.0;
  }
  return 1.0;
}

ShowBehaviour AdsSettings::ShowFor(AdFormat format, std::string_view unit) const {
  const ShowBehaviour* found = Find(show_, format, unit);
  return found ? *found : ShowBehaviour{};
}

}  // namespace platform
