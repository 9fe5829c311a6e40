#include "platform/ads/AdsSettings.h"

namespace platform {

AdTarget AdTarget::Parse(std::string_view text) {
  if (text == "all") return {};
  if (auto format = ParseFormat(text)) return {format, {}};
  return {std::nullopt, std::string(text)};
}

std::string AdTarget::Key() const {
  if (!unit.empty()) return "unit:" + unit;
  if (format) return "format:" + std::string(FormatName(*format));
  return "all";
}

AdsSettings::AdsSettings() {
  adapters = {{"PrimaryNetworkAdapter", AdapterState::Ready}, {"SecondaryNetworkAdapter", AdapterState::Ready}};
  latency_["format:banner"] = 1.0;
  latency_["format:interstitial"] = 1.5;
  latency_["format:rewarded"] = 2.0;
  latency_["format:app-open"] = 1.0;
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
  return found ? *found : LoadBehaviour{};
}

double AdsSettings::LatencyFor(AdFormat format, std::string_view unit) const {
  const double* found = Find(latency_, format, unit);
  return found ? *found : 1.0;
}

ShowBehaviour AdsSettings::ShowFor(AdFormat format, std::string_view unit) const {
  const ShowBehaviour* found = Find(show_, format, unit);
  return found ? *found : ShowBehaviour{};
}

}  // namespace platform
