#pragma once
// The simulated mobile ads SDK behind AdNetworkSdk, the full-screen ads and the banner views.
// Its state lives on the main thread; its steps run on its timeline at the engine's event
// step (latency counts in unscaled time, so it goes on at time scale 0), and it hands every
// consumer callback to its own thread. Load outcomes and latencies are decided from the
// settings when a load is requested; a load whose network was away at any moment until its
// answer fails with the network error.

#include "engine/core/CallbackList.h"
#include "platform/ads/AdBannerView.h"
#include "platform/ads/AdNetworkSdk.h"
#include "platform/ads/AdsSettings.h"
#include "platform/ads/FullScreenAd.h"
#include "platform/common/SdkTimeline.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace platform {

class AdsSimulation : public std::enable_shared_from_this<AdsSimulation> {
 public:
  using FullScreenCompletion = std::function<void(std::shared_ptr<FullScreenAd>, std::shared_ptr<AdLoadFailure>)>;
  using MakeAd = std::function<std::shared_ptr<FullScreenAd>(std::string response)>;

  // `events` receives what a person would notice ("interstitial ad shown (unit ...)").
  AdsSimulation(engine::Engine& engine, engine::CallbackList<std::string_view>& events);

  AdsSettings& Settings() { return settings_; }
  SdkTimeline& Timeline() { return timeline_; }

  // ---- the SDK's calls ----
  void Initialize(std::function<void(const InitializationStatus&)> on_done);
  void LoadFullScreen(AdFormat format, const std::string& unit, MakeAd make, FullScreenCompletion completion);
  std::shared_ptr<AdBannerView> CreateBanner(std::string unit, AdBannerSize size, AdScreenCorner corner);
  void LoadBanner(AdBannerView& view);
  void DestroyBanner(AdBannerView& view);
  void Show(FullScreenAd& ad, std::function<void(const EarnedReward&)> on_reward);
  void DestroyAd(FullScreenAd& ad);
  SdkEvent<AppState>& AppStateChanged() { return app_state_changed_; }

  // ---- the person holding the phone (false when no full-screen ad is on screen) ----
  bool Close();
  bool Click();
  // Earns the reward of the rewarded ad on screen (false when none, or already earned).
  bool EarnReward();

  // ---- what the person sees, and counts ----
  // The full-screen ad on screen, if any.
  const FullScreenAd* Showing() const { return showing_.get(); }
  // True once the shown ad has taken the screen (at the event step after its show).
  bool OnScreen() const { return showing_ && !cover_.empty(); }
  double ShowingSince() const { return showing_since_; }
  // Live banner views, in creation order.
  std::vector<std::shared_ptr<const AdBannerView>> Banners() const;
  int LoadCount(AdFormat format) const { return loads_[static_cast<size_t>(format)]; }
  int InitializationCount() const { return initializations_; }

  // ---- the engine's hooks ----
  void OnSuspendPosted(bool paused);
  // The application starts again as a new process: the full-screen ad on screen and every
  // banner go with the old one, without their events, and loads in flight never answer.
  // The settings stay.
  void NewProcess();

 private:
  void FinishShow(std::shared_ptr<FullScreenAd> ad, bool raise_closed);
  void LoseApp();
  void RegainApp();
  void Report(AppState state, bool at_once);
  std::shared_ptr<AdLoadFailure> FailureFor(const LoadBehaviour& behaviour) const;
  void Event(std::string line);
  void ThrowIfAsked(const LoadBehaviour& behaviour) const;

  engine::Engine& engine_;
  engine::CallbackList<std::string_view>& events_;
  AdsSettings settings_;
  SdkTimeline timeline_;
  SdkEvent<AppState> app_state_changed_;

  std::shared_ptr<FullScreenAd> showing_;
  double showing_since_ = 0;
  std::uint64_t show_serial_ = 0;
  std::string cover_;  // the overlay the ad on screen shows, empty before it opens
  bool applying_effect_ = false;

  std::vector<std::weak_ptr<AdBannerView>> banners_;
  std::array<int, 4> loads_{};
  int initializations_ = 0;
  std::uint64_t responses_ = 0;
  std::uint64_t requests_ = 0;
};

}  // namespace platform
