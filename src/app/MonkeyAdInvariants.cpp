/*
 * Judges the ads layer after each event of the monkey, by setting what the ad controllers believe
 * against what the simulated device shows and counts. Check first looks for a controller that
 * thinks its ad is up while the screen has none; only when that passes does it take a sample of
 * the load counts and compare it with the oldest one in the window. Scene loads reach the samples
 * through a listener that holds a pointer to this object, so the destructor must remove it and the
 * engine must outlive the object.
 */
#include "app/MonkeyAdInvariants.h"

#include "ads/fullscreen/AdmobInterstitialAd.h"
#include "ads/fullscreen/AdmobRewardedAd.h"
#include "ads/fullscreen/AppOpenAdController.h"
#include "engine/core/Engine.h"
#include "engine/scene/FindInScene.h"
#include "platform/ads/AdsSimulation.h"
#include "platform/device/SimulatedDevice.h"

#include <fmt/format.h>

namespace app {

namespace {

using platform::AdFormat;

constexpr std::array kFormats = {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen};

// The controller that believes its ad is on screen, if any.
std::string ShowingController() {
  if (const auto* c = engine::FindInScene::First<ads::AdmobInterstitialAd>(); c && c->IsShowing()) {
    return "the interstitial controller";
  }
  if (const auto* c = engine::FindInScene::First<ads::AdmobRewardedAd>(); c && c->IsShowing()) {
    return "the rewarded controller";
  }
  if (const auto* c = ads::AppOpenAdController::Instance.Get(); c && c->IsShowing()) return "the app-open controller";
  return {};
}

}  // namespace

MonkeyAdInvariants::MonkeyAdInvariants(engine::Engine& engine) : engine_(engine) {
  scene_loaded_ = engine_.SceneLoaded().Add([this](const engine::SceneLoadedEvent&) { ++scene_loads_; });
}

MonkeyAdInvariants::~MonkeyAdInvariants() { engine_.SceneLoaded().Remove(scene_loaded_); }

std::string MonkeyAdInvariants::Check() {
  ++events_;
  const double now = engine_.GetClock().UnscaledNow();
  if (std::string found = CheckShowing(now); !found.empty()) return found;
  Sample sample{now, events_, scene_loads_, {}};
  const platform::AdsSimulation& ads = platform::SimulatedDevice::Of(engine_).Ads();
  // The enum's value is the index into the sample, so each format listed in kFormats must have a
  // value below 4, the array's size.
  for (AdFormat format : kFormats) sample.loads[static_cast<size_t>(format)] = ads.LoadCount(format);
  return CheckLoads(sample);
}

std::string MonkeyAdInvariants::CheckShowing(double now) {
  const std::string showing = ShowingController();
  // Any agreement clears the timer, so only a mismatch found at every check in a row adds up.
  if (showing.empty() || platform::SimulatedDevice::Of(engine_).Ads().Showing()) {
    showing_without_ad_since_ = -1;
    return {};
  }
  // With a mismatch first found at 10.0 s, a check at 11.0 s still passes and one at 11.2 s fails.
  if (showing_without_ad_since_ < 0) showing_without_ad_since_ = now;
  if (now - showing_without_ad_since_ <= kShowingGraceSeconds) return {};
  return fmt::format("{} has been showing an ad for {:.1f} s with no ad on screen", showing,
                     now - showing_without_ad_since_);
}

std::string MonkeyAdInvariants::CheckLoads(const Sample& now) {
  // The new sample goes in before the old ones are dropped, so there is a front to read; on the
  // first call it is its own start and every difference is 0.
  samples_.push_back(now);
  // The window's start: the oldest sample that is at most kLoadWindowSeconds old.
  while (samples_.size() > 1 && now.at - samples_.front().at > kLoadWindowSeconds) samples_.pop_front();
  const Sample& start = samples_.front();
  // Two events and one scene load since the start make 3 causes: a full-screen format may then
  // load 13 + 3 * 3 = 22 times, and banners 6 * 3 = 18 times.
  const long long causes = (now.events - start.events) + (now.scene_loads - start.scene_loads);
  for (AdFormat format : kFormats) {
    const size_t i = static_cast<size_t>(format);
    const int loads = now.loads[i] - start.loads[i];
    const long long allowed =
        format == AdFormat::Banner ? kBannerLoadsPerEvent * causes : kRetryLoads + kLoadsPerEvent * causes;
    if (loads > allowed) {
      return fmt::format("{} {} loads in {:.1f} s, more than the {} its retry rules allow", loads,
                         platform::FormatName(format), now.at - start.at, allowed);
    }
  }
  return {};
}

}  // namespace app
