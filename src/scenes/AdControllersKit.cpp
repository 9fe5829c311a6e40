/*
 * Creates the ad controller objects and links them to buttons, the reward callback and the
 * unavailable panel. AddPersistentAdControllers needs only a scene. For the rewarded ad, the panel
 * from BuildAdsNotAvailablePanel is passed to AddGameModeRewardedAd together with the canvas,
 * which must already hold the buttons, since they are looked up by path once, during the call.
 */
#include "scenes/AdControllersKit.h"

#include "ads/banner/BannerAd.h"
#include "ads/fullscreen/AdmobInterstitialAd.h"
#include "ads/fullscreen/AdmobRewardedAd.h"
#include "engine/core/Handle.h"
#include "engine/ui/Widgets.h"
#include "scenes/SceneKit.h"

#include <string>

namespace scenes {

void AddPersistentAdControllers(engine::Scene& scene) {
  engine::SceneObject& interstitialObject = scene.CreateObject("AdmobInterstitialAd");
  interstitialObject.SetTag(ads::AdmobInterstitialAd::kTag);
  // The id is a plain field filled in after AddComponent, so the component's constructor cannot
  // see it.
  interstitialObject.AddComponent<ads::AdmobInterstitialAd>().Android_ID = fallback_units::kInterstitial;

  ads::BannerAd& banner = scene.CreateObject("BannerAd").AddComponent<ads::BannerAd>();
  banner.Android_banner1_ID = fallback_units::kBanner1;
  banner.Android_banner2_ID = fallback_units::kBanner2;
  banner.Android_banner_Medium_ID = fallback_units::kBannerMedium;
}

engine::SceneObject& BuildAdsNotAvailablePanel(engine::SceneObject& canvas) {
  engine::SceneObject& panel = MakeFullScreenPanel(canvas, "AdsNotAvailablePanel", false);
  MakeText(panel, "Message", "No ads available right now. Please try again later.");
  return panel;
}

void AddGameModeRewardedAd(engine::Scene& scene, engine::SceneObject& canvas, engine::SceneObject& panel,
                           game::GameModeManager& manager) {
  ads::AdmobRewardedAd& rewarded = scene.CreateObject("AdmobRewardedAd").AddComponent<ads::AdmobRewardedAd>();
  rewarded.Android_ID = fallback_units::kRewarded;
  rewarded.adsNotAvailablePanel = panel;
  // The controller pays nothing itself: the event calls the manager, which is held through a
  // handle rather than a bare pointer.
  rewarded.RewardAfterAd.AddSceneListener(engine::Handle<game::GameModeManager>(&manager),
                                          &game::GameModeManager::RewardedAdSucess);
  OnClick(MakeButton(panel, "CloseButton", "OK"), rewarded, &ads::AdmobRewardedAd::HideAdsNotAvailablePanel);

  // Each button already chooses its reward; the ad comes after that choice.
  for (const char* path : {"SafetyButtons/SafetyButton", "SafetyButtons/FreeCashButton", "WinPanel/DoubleCashButton"}) {
    engine::SceneObject* object = canvas.FindChild(path);
    // A canvas without this button, such as one with no safety button, is skipped, and the
    // remaining paths are still wired.
    if (!object) continue;
    if (engine::Button* button = object->GetComponent<engine::Button>()) {
      OnClick(*button, rewarded, &ads::AdmobRewardedAd::ShowRewardedAd);
    }
  }
}

}  // namespace scenes
