/*
 * Starts the ad network SDK and writes one log line for each adapter in the status that comes
 * back, with the logging posted through MainThreadTarget.
 */
#include "ads/gate/AdsInitializer.h"

#include "ads/common/MainThreadTarget.h"
#include "engine/log/Log.h"
#include "platform/ads/AdNetworkSdk.h"

namespace ads {

void AdsInitializer::Start() {
  platform::AdNetworkSdk::Initialize([self = MainThreadTarget<AdsInitializer>(*this)](
                                         const platform::InitializationStatus& status) {
    // The status is captured by value, because the posted work may run after the callback's
    // reference has ended.
    self.Post([status](AdsInitializer& initializer) { initializer.OnInitialized(status); });
  });
}

void AdsInitializer::OnInitialized(const platform::InitializationStatus& status) {
  for (const auto& [name, state] : status.adapters) {
    switch (state) {
      case platform::AdapterState::NotReady: engine::Log::Info("Adapter: {} not ready.", name); break;
      case platform::AdapterState::Ready: engine::Log::Info("Adapter: {} is initialized.", name); break;
    }
  }
}

}  // namespace ads
