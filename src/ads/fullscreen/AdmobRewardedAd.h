#pragma once
// The rewarded ad controller of one scene: keeps one rewarded ad loaded, shows it when a
// button asks (ShowRewardedAd), and invokes RewardAfterAd when the person has earned the
// reward, at most once per shown ad. When no ad can be shown it opens the scene's
// ads-not-available panel. The unit id is chosen again in every load; a failed load retries
// after 5, 10 and 15 s, then not again until a load succeeds; a failed show reloads after 5 s.
// One reload is pending at a time, the sooner of two, and a load that succeeds drops it.
//
// SDK callbacks are handed to the main thread: those for a destroyed controller are dropped
// (a late load's ad is destroyed; a late reward is lost with a warning), and an ad's events
// count only while it is the one held.

#include "ads/fullscreen/HeldFullScreenAd.h"
#include "engine/core/EditorEvent.h"
#include "engine/core/Handle.h"
#include "engine/scene/SceneBehaviour.h"
#include "engine/scene/SceneObject.h"
#include "platform/ads/FullScreenAd.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ads {

class AdmobRewardedAd : public engine::SceneBehaviour {
 public:
  // Scene data.
  std::string Android_ID;
  engine::Handle<engine::SceneObject> adsNotAvailablePanel;
  // Invoked without arguments when the person earns the reward.
  engine::EditorEvent<> RewardAfterAd;

  void ShowRewardedAd();
  void HideAdsNotAvailablePanel();
  void LoadRewardedAd();
  bool IsAdReady() const;
  void ForceReloadAd();
  // Code listeners of RewardAfterAd; the returned id removes one.
  engine::ListenerId AddRewardListener(std::function<void()> listener);
  void RemoveRewardListener(engine::ListenerId id);

  bool IsLoadingAd() const { return isLoadingAd; }
  bool IsShowing() const { return rewardedAd.Showing(); }
  bool HoldsAd() const { return static_cast<bool>(rewardedAd); }
  int CurrentRetryCount() const { return currentRetryCount; }
  const std::string& AdUnitId() const { return _adUnitIdRewarded; }

  void OnCreated() override;
  void Start() override;
  void OnSuspend(bool paused) override;
  void OnTeardown() override;
  const engine::MethodTable& ExposedMethods() const override;

 private:
  using Ad = platform::LoadedRewardedAd;

  void SetAdUnitID();
  void ValidateReferences();
  bool ShouldLoadAds() const;
  void CleanupRewardedAd();
  void OnRewardedAdLoaded(std::shared_ptr<Ad> ad, std::shared_ptr<platform::AdLoadFailure> error);
  void RegisterEventHandlers();
  void ShowAdsNotAvailablePanel();
  void OnUserEarnedReward(std::uint64_t show, const platform::EarnedReward& reward);
  void OnAdFullScreenContentClosed();
  void OnAdFullScreenContentFailed(const platform::AdShowFailure& error);
  void SetFallbackAdUnitId();
  bool AliveAndActive() const;

  HeldFullScreenAd<Ad> rewardedAd;
  std::string _adUnitIdRewarded = "unused";
  bool isLoadingAd = false;
  bool hasBeenDestroyed = false;
  static constexpr int maxRetryAttempts = 3;
  int currentRetryCount = 0;
  static constexpr double retryDelay = 5.0;
  // The last show whose reward was paid: a show pays at most once.
  std::uint64_t rewardedShow = 0;
};

}  // namespace ads
