#pragma once
// A loaded full-screen ad of the simulated ads SDK: interstitial, rewarded or app-open. The
// consumer holds it, shows it once and destroys it. Its events are raised on the SDK's own
// thread, never for an ad that has been destroyed. Main thread (or inside an SDK callback).

#include "platform/ads/AdTypes.h"
#include "platform/ads/SdkEvent.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace platform {

class AdsSimulation;

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  FullScreenAd(AdFormat format, std::string unit, std::string response, std::weak_ptr<AdsSimulation> sdk)
      : format_(format), unit_(std::move(unit)), response_(std::move(response)), sdk_(std::move(sdk)) {}
  virtual ~FullScreenAd() = default;
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  AdFormat Format() const { return format_; }
  const std::string& UnitId() const { return unit_; }
  // The SDK's description of the response that delivered the ad.
  const std::string& GetResponseInfo() const { return response_; }
  // False once the ad has been shown (also while it shows) and after Destroy.
  bool CanShowAd() const { return !destroyed_ && !used_; }
  // Frees the ad; it raises no event from here on. An ad on screen disappears at once.
  void Destroy();
  bool IsDestroyed() const { return destroyed_; }
  bool IsShowing() const { return showing_; }

  SdkEvent<> OnAdFullScreenContentOpened;
  SdkEvent<> OnAdFullScreenContentClosed;
  SdkEvent<const AdShowFailure&> OnAdFullScreenContentFailed;
  SdkEvent<const AdPaidValue&> OnAdPaid;
  SdkEvent<> OnAdImpressionRecorded;
  SdkEvent<> OnAdClicked;

 protected:
  void ShowAd(std::function<void(const EarnedReward&)> on_reward);

 private:
  friend class AdsSimulation;
  AdFormat format_;
  std::string unit_;
  std::string response_;
  std::weak_ptr<AdsSimulation> sdk_;
  std::atomic<bool> destroyed_{false};  // read by callbacks on the SDK's thread
  bool used_ = false;      // shown once: an ad shows only once
  bool showing_ = false;   // on screen (from the show until the close)
  bool rewarded_ = false;  // the reward of this show was earned
  std::function<void(const EarnedReward&)> on_reward_;
};

class LoadedInterstitialAd : public FullScreenAd {
 public:
  using FullScreenAd::FullScreenAd;
  using Completion = std::function<void(std::shared_ptr<LoadedInterstitialAd>, std::shared_ptr<AdLoadFailure>)>;
  // Loads an ad for the unit; the completion runs on the SDK's thread with an ad, a failure,
  // both or neither (as the SDK settings say). May throw (a load call that fails at once).
  static void Load(const std::string& unit_id, const AdLoadRequest& request, Completion completion);
  // May throw (a show call that fails at once); a failure to show is otherwise reported by
  // OnAdFullScreenContentFailed, possibly before this returns.
  void Show() { ShowAd(nullptr); }
};

class LoadedRewardedAd : public FullScreenAd {
 public:
  using FullScreenAd::FullScreenAd;
  using Completion = std::function<void(std::shared_ptr<LoadedRewardedAd>, std::shared_ptr<AdLoadFailure>)>;
  static void Load(const std::string& unit_id, const AdLoadRequest& request, Completion completion);
  // `on_reward` runs on the SDK's thread when the person has earned the reward (once a show).
  void Show(std::function<void(const EarnedReward&)> on_reward) { ShowAd(std::move(on_reward)); }
};

class LoadedAppOpenAd : public FullScreenAd {
 public:
  using FullScreenAd::FullScreenAd;
  using Completion = std::function<void(std::shared_ptr<LoadedAppOpenAd>, std::shared_ptr<AdLoadFailure>)>;
  static void Load(const std::string& unit_id, const AdLoadRequest& request, Completion completion);
  void Show() { ShowAd(nullptr); }
};

}  // namespace platform
