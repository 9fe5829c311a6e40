/*
 * Decides whether an ad format may act now, from the gate's flag, the remote master switch and the
 * format's own switch; a load also needs the network.
 */
#include "ads/gate/AdUnitGate.h"

#include "ads/gate/Ads_SDK_Manage.h"
#include "ads/remote/Nimbus_Remote_Data.h"
#include "engine/app/Application.h"

namespace ads {

bool FormatSwitchedOn(bool format_switch) {
  return Ads_SDK_Manage::isAdsInitialize && Nimbus_Remote_Data::adsFunctionaltyAndroid && format_switch;
}

bool FormatMayLoad(bool format_switch) {
  // The switches are tested first, so a format that is switched off never causes a reachability
  // read.
  if (!FormatSwitchedOn(format_switch)) return false;
  try {
    return engine::Application::InternetReachability() != engine::ReachabilityStatus::NotReachable;
  } catch (const std::exception& e) {
    engine::Log::Error("Error checking ads conditions: {}", e.what());
    return false;
  }
}

}  // namespace ads
