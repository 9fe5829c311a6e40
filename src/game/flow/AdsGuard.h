#pragma once
// The one test every ad call site of the game makes, afresh before each call: the internet
// is reachable and the ads SDK has been started; then the controller is looked up in the
// scene and the call is skipped when there is none. With the flag unset the game runs
// without ads. Hiding the medium rectangle needs no network, so it skips only the
// reachability test: going offline during a transition must not leave it on screen.

#include "ads/banner/BannerAd.h"
#include "ads/fullscreen/AdmobInterstitialAd.h"
#include "ads/gate/Ads_SDK_Manage.h"
#include "engine/app/Application.h"
#include "engine/scene/FindInScene.h"

#include <utility>

namespace game {

class AdsGuard {
 public:
  static bool AdsAvailable() {
    return engine::Application::InternetReachability() != engine::ReachabilityStatus::NotReachable &&
           ads::Ads_SDK_Manage::isAdsInitialize;
  }

  // Runs `call` on the scene's controller of type T when the guard holds; false when skipped.
  template <typename T, typename F>
  static bool With(F&& call) {
    if (!AdsAvailable()) return false;
    return WithController<T>(std::forward<F>(call));
  }

  static bool ShowInterstitial() {
    return With<ads::AdmobInterstitialAd>([](ads::AdmobInterstitialAd& ad) { ad.ShowAd(); });
  }
  static bool ShowRect() {
    return With<ads::BannerAd>([](ads::BannerAd& banner) { banner.ShowRect(); });
  }
  static bool HideRect() {
    if (!ads::Ads_SDK_Manage::isAdsInitialize) return false;
    return WithController<ads::BannerAd>([](ads::BannerAd& banner) { banner.HideRect(); });
  }

 private:
  template <typename T, typename F>
  static bool WithController(F&& call) {
    T* controller = engine::FindInScene::First<T>();
    if (!controller) return false;
    call(*controller);
    return true;
  }
};

}  // namespace game
