#pragma once
// A fixture for the app-open ads: the ads layer switched on (the SDK started, app-open ads on,
// a remote unit id), a scene with the controller on a root of its own and, unless asked
// otherwise, a trigger; helpers for trips to the background and the ad on screen.

#include "AdsFixture.h"
#include "ads/fullscreen/AppOpenAdController.h"
#include "ads/fullscreen/AppStateHandler.h"
#include "ads/gate/Ads_SDK_Manage.h"
#include "ads/remote/Nimbus_Remote_Data.h"
#include "engine/scene/SceneObject.h"

#include <string>

namespace ads::testing {

// Which app-open objects a test scene holds.
struct AppOpenLayout {
  bool controller = true;
  bool trigger = true;
};

class AppOpenFixture : public AdsFixture {
 protected:
  using R = Nimbus_Remote_Data;

  AppOpenFixture() {
    R::adsFunctionaltyAndroid = true;
    R::AndroidAppOpenControl = true;
    R::Android_Admob_AppOpen_ID = "remote-app-open";
    Ads_SDK_Manage::isAdsInitialize = true;
  }

  void LoadScene(std::string name = "Game", AppOpenLayout layout = {}) {
    Load(name, [layout](engine::Scene& scene) {
      if (layout.controller) {
        scene.CreateObject("AppOpenAdController").AddComponent<AppOpenAdController>().SetAndroidId("editor-app-open");
      }
      if (layout.trigger) scene.CreateObject("AppStateHandler").AddComponent<AppStateHandler>();
    });
  }

  AppOpenAdController& Controller() { return *AppOpenAdController::Instance.Get(); }

  // The user leaves the application for `seconds` and comes back.
  void TripToBackground(double seconds) {
    engine.PostSuspend(true);
    Seconds(seconds);
    engine.PostSuspend(false);
  }
  // The app-open ads the SDK has put on screen so far.
  int AppOpenShows() const { return LinesWith("Showing app open ad."); }
  bool AppOpenOnScreen() {
    const platform::FullScreenAd* ad = device.Ads().Showing();
    return ad && ad->Format() == platform::AdFormat::AppOpen;
  }
};

}  // namespace ads::testing
