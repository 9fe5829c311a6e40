#pragma once
// The interstitial ad controller: keeps one interstitial loaded for the whole run. The first
// controller to be created persists across scene loads; a later copy (counted by the tag
// "AdmobInterstitialAd") deactivates and destroys itself at once, so it neither loads nor is
// found. Loads pass a gate (the ads SDK started, ads and interstitials switched on remotely,
// the internet reachable); a failed load retries every 30 s without end, a failed show
// reloads after 5 s, a close reloads at once. One reload is pending at a time, the sooner of
// two, and a load that succeeds drops it. The game calls only ShowAd, behind its ads
// guard: it shows a loaded ad, or starts a load and shows nothing.
//
// SDK callbacks are handed to the main thread; those for a destroyed controller are dropped
// (a late load's ad is destroyed), and an ad's events count only while it is the one held.

#include "ads/fullscreen/HeldFullScreenAd.h"
#include "engine/scene/SceneBehaviour.h"
#include "platform/ads/FullScreenAd.h"

#include <memory>
#include <string>
#include <string_view>

namespace ads {

class AdmobInterstitialAd : public engine::SceneBehaviour {
 public:
  static constexpr std::string_view kTag = "AdmobInterstitialAd";

  // Scene data: the unit id used when the remote configuration has none.
  std::string Android_ID;

  void ShowAd();
  void LoadInterstitialAd();
  bool IsAdReady() const;
  void ForceReloadAd();

  bool IsAdLoading() const { return isAdLoading; }
  bool IsShowing() const { return interstitialAd.Showing(); }
  bool HoldsAd() const { return static_cast<bool>(interstitialAd); }
  const std::string& AdUnitId() const { return _adUnitId; }

  void OnCreated() override;
  void Start() override;
  void OnSuspend(bool paused) override;
  void OnTeardown() override;
  const engine::MethodTable& ExposedMethods() const override;

 private:
  using Ad = platform::LoadedInterstitialAd;

  void SetAdUnitID();
  bool ShouldLoadAds() const;
  void CleanupInterstitialAd();
  void OnInterstitialAdLoaded(std::shared_ptr<Ad> ad, std::shared_ptr<platform::AdLoadFailure> error);
  void RegisterEventHandlers();
  void OnAdFullScreenContentClosed();
  void OnAdFullScreenContentFailed(const platform::AdShowFailure& error);
  void OnAdFullScreenContentOpened();
  void OnAdPaid(const platform::AdPaidValue& value);
  void SetFallbackID();
  bool AliveAndActive() const;

  HeldFullScreenAd<Ad> interstitialAd;
  std::string _adUnitId = "unused";
  bool isAdLoading = false;
  // A later copy that is destroying itself: none of its steps runs.
  bool isDuplicate = false;
};

}  // namespace ads
