// The ads SDK's calls, as the ads layer makes them, reaching the current device's simulation.
#include "platform/ads/AdNetworkSdk.h"

#include "platform/ads/AdBannerView.h"
#include "platform/ads/FullScreenAd.h"
#include "platform/device/SimulatedDevice.h"

namespace platform {

namespace {

// Looked up at every call and not kept, so a call reaches whichever device is current at that
// moment.
AdsSimulation& Sdk() { return SimulatedDevice::Current().Ads(); }

// The shared path of the three Load calls. The simulation knows only FullScreenAd, so it gets a
// factory that builds the concrete Ad and a completion that casts back to it. The static cast
// holds because the ad given to the completion comes from the factory of the same call; a null ad
// stays null.
template <typename Ad>
void LoadAs(AdFormat format, const std::string& unit, typename Ad::Completion completion) {
  AdsSimulation& sdk = Sdk();
  // Weak, so an ad the game still holds does not keep the simulation alive.
  std::weak_ptr<AdsSimulation> weak = SimulatedDevice::Current().AdsPtr();
  sdk.LoadFullScreen(
      format, unit,
      [format, unit, weak](std::string response) -> std::shared_ptr<FullScreenAd> {
        return std::make_shared<Ad>(format, unit, std::move(response), weak);
      },
      [completion = std::move(completion)](std::shared_ptr<FullScreenAd> ad, std::shared_ptr<AdLoadFailure> failure) {
        completion(std::static_pointer_cast<Ad>(std::move(ad)), std::move(failure));
      });
}

}  // namespace

void AdNetworkSdk::Initialize(std::function<void(const InitializationStatus&)> on_done) {
  Sdk().Initialize(std::move(on_done));
}

std::string_view AppStateName(AppState state) { return state == AppState::Background ? "Background" : "Foreground"; }

SdkEvent<AppState>& AppVisibilityNotifier::AppStateChanged() { return Sdk().AppStateChanged(); }

void LoadedInterstitialAd::Load(const std::string& unit_id, const AdLoadRequest&, Completion completion) {
  LoadAs<LoadedInterstitialAd>(AdFormat::Interstitial, unit_id, std::move(completion));
}

void LoadedRewardedAd::Load(const std::string& unit_id, const AdLoadRequest&, Completion completion) {
  LoadAs<LoadedRewardedAd>(AdFormat::Rewarded, unit_id, std::move(completion));
}

void LoadedAppOpenAd::Load(const std::string& unit_id, const AdLoadRequest&, Completion completion) {
  LoadAs<LoadedAppOpenAd>(AdFormat::AppOpen, unit_id, std::move(completion));
}

void FullScreenAd::ShowAd(std::function<void(const EarnedReward&)> on_reward) {
  // With the simulation gone the call does nothing: no event is raised and on_reward is dropped.
  if (auto sdk = sdk_.lock()) sdk->Show(*this, std::move(on_reward));
}

void FullScreenAd::Destroy() {
  // The simulation also takes the ad off the screen; without it only the flag is left to set.
  if (auto sdk = sdk_.lock()) {
    sdk->DestroyAd(*this);
  } else {
    destroyed_ = true;
  }
}

std::shared_ptr<AdBannerView> AdBannerView::Create(std::string unit_id, AdBannerSize size, AdScreenCorner corner) {
  return Sdk().CreateBanner(std::move(unit_id), size, corner);
}

void AdBannerView::LoadAd(const AdLoadRequest&) {
  // Without the simulation the view keeps its status and no event follows.
  if (auto sdk = sdk_.lock()) sdk->LoadBanner(*this);
}

void AdBannerView::Destroy() {
  if (auto sdk = sdk_.lock()) {
    sdk->DestroyBanner(*this);
  } else {
    destroyed_ = true;
  }
}

}  // namespace platform
