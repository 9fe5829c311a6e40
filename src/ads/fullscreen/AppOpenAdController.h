#pragma once
// The app-open ad controller: keeps at most one app-open ad loaded, counts it as available
// for 4 hours of the device's local time after it loaded, and shows it when the application
// comes back to the foreground. The first controller lives for the whole run (Instance); a
// later one destroys its own object. It reloads at once after a close, 5 s after a failed
// show and 30 s after a failed load (scaled time, by the delayed call "LoadAppOpenAd"); one
// reload is pending at a time, the sooner of two, and a load that succeeds drops it.
//
// The SDK's load completion, the ad's events and the app-visibility reports arrive on the
// SDK's thread; each is handed to the main thread with a handle and dropped for a destroyed
// controller. It shares the ads layer's full-screen state: it shows nothing while another
// full-screen ad of ours is on screen or the application is on its way back from one, and it
// never releases its own ad while that ad is on screen.

#include "ads/fullscreen/HeldFullScreenAd.h"
#include "engine/core/Handle.h"
#include "engine/scene/SceneBehaviour.h"
#include "platform/ads/AdNetworkSdk.h"
#include "platform/ads/FullScreenAd.h"
#include "platform/device/DeviceClock.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace ads {

class AppOpenAdController : public engine::SceneBehaviour {
 public:
  static constexpr std::chrono::hours kAdLifetime{4};
  static constexpr double kLoadRetrySeconds = 30.0;
  static constexpr double kShowFailedReloadSeconds = 5.0;

  // The first controller; cleared when that controller is destroyed.
  static engine::Handle<AppOpenAdController> Instance;

  // Scene data: the fallback app-open unit id, used when no remote id was known at creation.
  void SetAndroidId(std::string id) { Android_ID = std::move(id); }

  void OnCreated() override;
  void Start() override;
  void OnSuspend(bool paused) override;
  void OnTeardown() override;

  // An ad is held, the SDK can show it, it has not expired, and the controller lives.
  bool IsAdAvailable() const;
  void LoadAppOpenAd();
  void ShowAppOpenAd();
  bool IsAdReady() const { return IsAdAvailable(); }
  void ForceReloadAd();
  static AppOpenAdController* GetInstance();

  // For the player and tests.
  const std::string& AdUnitId() const { return _adUnitId; }
  bool IsLoadingAd() const { return isLoadingAd; }
  bool HoldsAd() const { return static_cast<bool>(appOpenAd); }
  bool IsShowing() const { return appOpenAd.Showing(); }
  std::optional<platform::LocalDateTime> ExpireTime() const { return expireTime; }

  const engine::MethodTable& ExposedMethods() const override;

 private:
  void SetAdUnitID();
  void SetupAppStateListener();
  bool ShouldLoadAds() const;
  void OnAppOpenAdLoaded(std::shared_ptr<platform::LoadedAppOpenAd> ad,
                         std::shared_ptr<platform::AdLoadFailure> failure);
  void RegisterEventHandlers();
  void OnAppStateChanged(platform::AppState state);
  void CleanupAppOpenAd();
  // A reload scheduled by a handler: only while the controller and its object live and the
  // object is active in the hierarchy.
  bool MayScheduleReload() const;
  void OnClosed();
  void OnShowFailed(const platform::AdShowFailure& failure);

  std::string Android_ID = "app-open-fallback";
  std::string _adUnitId = "unused";
  HeldFullScreenAd<platform::LoadedAppOpenAd> appOpenAd;
  std::optional<platform::LocalDateTime> expireTime;
  bool isLoadingAd = false;
  bool hasBeenDestroyed = false;
  std::optional<platform::SdkEvent<platform::AppState>::Id> appStateSubscription;
};

}  // namespace ads
