#pragma once
// The one test every ad call site of the game makes, afresh before each call: the internet
// is reachable and the ads SDK has been started; then the controller is looked up in the
// scene and the call is skipped when there is none. With the flag unset the game runs
// without ads.

#include "ads/banner/BannerAd.h"
#include "ads/fullscreen/AdmobInterstitialAd.h"
#include "ads/gate/Ads_SDK_Manage.h"
#include "engine/app/Application.h"
#include "engine/scene/FindInScene.h"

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
    T* controller = engine::FindInScene::First<T>();
    if (!controller) return false;
    call(*controller);
    return true;
  }

  static bool ShowInterstitial() {
    return With<ads::AdmobInterstitialAd>([](ads::AdmobInterstitialAd& ad) { ad.ShowAd(); });
  }
  static bool ShowRect() {
    return With<ads::BannerAd>([](ads::BannerAd& banner) { banner.ShowRect(); });
  }
  static bool HideRect() {
    return With<ads::BannerAd>([](ads::BannerAd& banner) { banner.HideRect(); });
  }
};

}  // namespace game
