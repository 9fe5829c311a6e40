#pragma once
// The simulated mobile ads SDK as the ads layer calls it: initialisation with the mediation
// adapters' status, and the app-visibility notifier. Full-screen ads load through their own
// classes (FullScreenAd.h), banners through AdBannerView. Main thread; every callback runs
// on the SDK's own thread.

#include "platform/ads/AdTypes.h"
#include "platform/ads/SdkEvent.h"

#include <functional>

namespace platform {

class AdNetworkSdk {
 public:
  // Starts the SDK (again, when already started); `on_done` gets the adapters' status.
  static void Initialize(std::function<void(const InitializationStatus&)> on_done);
};

enum class AppState { Background = 0, Foreground = 1 };

std::string_view AppStateName(AppState state);

// Reports the application going to the background and coming back to the foreground, on
// the SDK's thread. Its timing relative to the application's own pause and resume is a
// setting of the simulation (AdsSettings::notifier).
class AppVisibilityNotifier {
 public:
  static SdkEvent<AppState>& AppStateChanged();
};

}  // namespace platform
