/*
 * Turns the application's pause and resume into calls on the app-open controller, and offers the
 * same by hand through TriggerAppOpenAd. OnSuspend picks the direction, a gate on the remote
 * settings decides whether to go on, and GetValidAppOpenAdController supplies the controller or
 * null. The cached handle is a shortcut, renewed when it no longer leads to a live controller. The
 * controller applies its own checks after these.
 */
#include "ads/fullscreen/AppStateHandler.h"

#include "ads/fullscreen/AppOpenAdController.h"
#include "ads/gate/Ads_SDK_Manage.h"
#include "ads/common/Guarded.h"
#include "ads/remote/Nimbus_Remote_Data.h"
#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/scene/FindInScene.h"

#include <exception>

namespace ads {

using engine::Log;
using R = Nimbus_Remote_Data;

void AppStateHandler::Start() {
  Guarded("Error in AppStateHandler Start: ", [&] { CacheAppOpenAdController(); });
}

void AppStateHandler::CacheAppOpenAdController() {
  Guarded("Error caching AppOpenAdController: ", [&] {
    AppOpenAdController* c = AppOpenAdController::GetInstance();
    if (!c) c = engine::FindInScene::First<AppOpenAdController>();
    // A miss is cached as an empty handle and is not final: GetValidAppOpenAdController searches
    // again at the next use.
    appOpenAdController = engine::Handle<AppOpenAdController>(c);
    if (!c) {
      Log::Warning("AppOpenAdController not found in scene");
    } else {
      Log::Info("AppOpenAdController reference cached successfully");
    }
  });
}

void AppStateHandler::OnSuspend(bool paused) {
  if (hasBeenDestroyed) return;
  Guarded("Error in OnSuspend: ", [&] {
    if (paused) {
      HandleAppGoingToBackground();
    } else {
      HandleAppComingToForeground();
    }
  });
}

void AppStateHandler::HandleAppGoingToBackground() {
  Guarded("Error handling app background: ", [&] {
    Log::Info("App going to background");
    if (!ShouldLoadAppOpenAd()) return;
    if (AppOpenAdController* c = GetValidAppOpenAdController()) c->LoadAppOpenAd();
  });
}

void AppStateHandler::HandleAppComingToForeground() {
  Guarded("Error handling app foreground: ", [&] {
    Log::Info("App is resumed.");
    if (!ShouldShowAppOpenAd()) return;
    // With no showable ad this call starts a load instead. The controller also reacts to the
    // foreground report; whichever shows first marks the screen as taken, and the other is
    // refused.
    if (AppOpenAdController* c = GetValidAppOpenAdController()) c->ShowAppOpenAd();
  });
}

bool AppStateHandler::ShouldLoadAppOpenAd() const {
  if (!R::adsFunctionaltyAndroid) return false;
  if (!Ads_SDK_Manage::isAdsInitialize) return false;
  try {
    if (R::Android_Admob_AppOpen_ID.empty()) return false;
    if (!R::AndroidAppOpenControl) return false;
    // Only a definite lack of connection refuses the load; any other status passes.
    return engine::Application::InternetReachability() != engine::ReachabilityStatus::NotReachable;
  } catch (const std::exception& e) {
    Log::Error("Error checking should load app open ad: {}", e.what());
    return false;
  }
}

bool AppStateHandler::ShouldShowAppOpenAd() const {
  if (!R::adsFunctionaltyAndroid) return false;
  if (!Ads_SDK_Manage::isAdsInitialize) return false;
  try {
    // Neither the format switch nor the connection is asked here, since an ad already loaded needs
    // no new load. If the show turns into a load, the controller's own gate still applies.
    return !R::Android_Admob_AppOpen_ID.empty();
  } catch (const std::exception& e) {
    Log::Error("Error checking should show app open ad: {}", e.what());
    return false;
  }
}

AppOpenAdController* AppStateHandler::GetValidAppOpenAdController() {
  try {
    // Three steps, each tried only if the one before fails: the cached handle, the registered
    // instance, a search of the scene. The last two renew the cache.
    if (AppOpenAdController* c = appOpenAdController.Get(); c && c->Owner().IsLive()) return c;
    if (AppOpenAdController* c = AppOpenAdController::GetInstance()) {
      appOpenAdController = engine::Handle<AppOpenAdController>(c);
      return c;
    }
    AppOpenAdController* c = engine::FindInScene::First<AppOpenAdController>();
    appOpenAdController = engine::Handle<AppOpenAdController>(c);
    if (!c) Log::Warning("AppOpenAdController not found in scene");
    return c;
  } catch (const std::exception& e) {
    Log::Error("Error getting valid AppOpenAdController: {}", e.what());
    return nullptr;
  }
}

void AppStateHandler::TriggerAppOpenAd() {
  if (hasBeenDestroyed) {
    Log::Warning("AppStateHandler destroyed, cannot trigger ad");
    return;
  }
  // Skips this class's two gates and relies on the controller's checks, so it can work without a
  // remote unit id.
  Guarded("Error triggering app open ad: ", [&] {
    AppOpenAdController* c = GetValidAppOpenAdController();
    if (c && c->IsAdAvailable()) {
      c->ShowAppOpenAd();
      return;
    }
    // Also logged when no controller was found, in which case no load follows.
    Log::Info("App open ad not ready, loading new ad");
    if (c) c->LoadAppOpenAd();
  });
}

bool AppStateHandler::IsAppOpenAdAvailable() {
  try {
    AppOpenAdController* c = GetValidAppOpenAdController();
    return c && c->IsAdAvailable();
  } catch (const std::exception& e) {
    Log::Error("Error checking app open ad availability: {}", e.what());
    return false;
  }
}

void AppStateHandler::OnTeardown() {
  Guarded("Error in AppStateHandler OnTeardown: ", [&] {
    // Drops the reference only; the controller and its ad live on.
    appOpenAdController.Reset();
    hasBeenDestroyed = true;
    Log::Info("AppStateHandler destroyed and cleaned up");
  });
}

const engine::MethodTable& AppStateHandler::ExposedMethods() const {
  // Built once, on the first call, and shared by all handlers.
  static const engine::MethodTable table =
      engine::MethodTable(&SceneBehaviour::BaseMethods()).Method("TriggerAppOpenAd", &AppStateHandler::TriggerAppOpenAd);
  return table;
}

}  // namespace ads
