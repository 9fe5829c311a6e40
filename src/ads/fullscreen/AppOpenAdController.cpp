/*
 * Runs the cycle of load, hold, show and release for the app-open ad. LoadAppOpenAd passes its
 * checks, empties the slot and starts the SDK's load; OnAppOpenAdLoaded stores the result with its
 * expiry and subscribes to the ad's events. A foreground report leads through IsAdAvailable to
 * ShowAppOpenAd, and the close or failed show then releases the ad and brings the next load.
 * isLoadingAd keeps loads from overlapping, and hasBeenDestroyed turns away late calls. OnCreated
 * has to run first, since it picks the unit id and subscribes to the visibility reports.
 */
#include "ads/fullscreen/AppOpenAdController.h"

#include "ads/common/Guarded.h"
#include "ads/common/MainThreadTarget.h"
#include "ads/fullscreen/AdFailureText.h"
#include "ads/gate/AdUnitGate.h"
#include "ads/remote/Nimbus_Remote_Data.h"
#include "engine/core/Engine.h"
#include "engine/core/ProcessWideReset.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"

#include <exception>

namespace ads {

using engine::Log;
using platform::AdLoadFailure;
using platform::AdShowFailure;
using platform::AppState;
using platform::LoadedAppOpenAd;

namespace {
// Used both to schedule the delayed reload and to register the method in ExposedMethods; the two
// must stay the same name.
constexpr const char* kLoadMethod = "LoadAppOpenAd";
}  // namespace

engine::Handle<AppOpenAdController> AppOpenAdController::Instance;

namespace {
const engine::ProcessWideReset kFreshAppOpen("AppOpenAdController::Instance",
                                             [] { AppOpenAdController::Instance.Reset(); });
}  // namespace

// ---- lifecycle ----

void AppOpenAdController::OnCreated() {
  AppOpenAdController* first = Instance.Get();
  // A first controller that is already torn down counts as absent, so a new one can take its
  // place.
  if (!first || first->hasBeenDestroyed) {
    Instance = engine::Handle<AppOpenAdController>(this);
    engine::PersistAcrossScenes(Owner());
    SetAdUnitID();
    SetupAppStateListener();
  } else if (first != this) {
    // Out of sight at once: a duplicate on its way out gets no Start and no resume.
    Owner().SetActive(false);
    engine::Destroy(Owner());
  }
}

void AppOpenAdController::Start() {
  if (Instance.Get() != this) return;  // a duplicate on its way out
  if (ShouldLoadAds()) LoadAppOpenAd();
}

void AppOpenAdController::SetAdUnitID() {
  ChooseUnitId("App Open Ad Unit ID", _adUnitId, Nimbus_Remote_Data::Android_Admob_AppOpen_ID, Android_ID);
}

void AppOpenAdController::SetupAppStateListener() {
  Guarded("Error setting up app state listener: ", [&] {
    appStateSubscription = platform::AppVisibilityNotifier::AppStateChanged().Add(
        [target = MainThreadTarget<AppOpenAdController>(*this)](AppState state) {
          target.Post([state](AppOpenAdController& c) { c.OnAppStateChanged(state); });
        });
    Log::Info("App state listener setup completed");
  });
}

void AppOpenAdController::OnSuspend(bool paused) {
  if (paused) return;
  Guarded("Error in OnSuspend: ", [&] {
    if (hasBeenDestroyed || Instance.Get() != this) return;
    // An expired ad counts as unavailable too, so a resume replaces it. If the ad is on screen,
    // LoadAppOpenAd itself turns the request away.
    if (!IsAdAvailable() && ShouldLoadAds()) LoadAppOpenAd();
  });
}

void AppOpenAdController::OnTeardown() {
  // Only the registered controller may clear Instance; the teardown of a duplicate must leave the
  // first one's handle in place.
  const bool was_instance = Instance == engine::Handle<AppOpenAdController>(this);
  Guarded("Error in OnTeardown: ", [&] {
    // Set before the cleanup, so that nothing run from here on can load, show or schedule a
    // reload.
    hasBeenDestroyed = true;
    CancelDelayedCalls();
    if (appStateSubscription) {
      platform::AppVisibilityNotifier::AppStateChanged().Remove(*appStateSubscription);
      appStateSubscription.reset();
    }
    // The controller goes with its ad, also one on screen.
    CleanupAppOpenAd();
    if (was_instance) Instance.Reset();
    Log::Info("AppOpenAdController destroyed and cleaned up");
  });
}

// ---- availability and the load gate ----

bool AppOpenAdController::IsAdAvailable() const {
  try {
    // The order matters: the slot and expireTime are tested before they are dereferenced. A
    // release leaves the old expireTime behind, and the test for a held ad keeps it from counting.
    // The limit is exclusive: an ad loaded at 10:00 is available until just before 14:00.
    return appOpenAd && appOpenAd.Get()->CanShowAd() && expireTime && platform::DeviceClock::Now() < *expireTime &&
           !hasBeenDestroyed;
  } catch (const std::exception& e) {
    Log::Error("Error checking ad availability: {}", e.what());
    return false;
  }
}

bool AppOpenAdController::ShouldLoadAds() const { return FormatMayLoad(Nimbus_Remote_Data::AndroidAppOpenControl); }

// ---- loading ----

void AppOpenAdController::LoadAppOpenAd() {
  if (hasBeenDestroyed) {
    Log::Warning("AppOpenAdController destroyed, cannot load ad");
    return;
  }
  // A request made during a load is dropped, not queued; the running load serves it.
  if (isLoadingAd) {
    Log::Info("App open ad is already loading");
    return;
  }
  // A load releases the held ad; the one on screen stays until it closes, and its close
  // handler loads the next.
  if (appOpenAd.Showing()) {
    Log::Info("App open ad is showing, load deferred until it closes");
    return;
  }
  if (!ShouldLoadAds()) {
    Log::Info("App open ads conditions not met, skipping load");
    return;
  }
  if (!ValidUnitId(_adUnitId)) {
    Log::Error("Invalid App Open Ad Unit ID");
    return;
  }
  // Set before the SDK call, and cleared by OnAppOpenAdLoaded or by the catch blocks below.
  isLoadingAd = true;
  try {
    // Comes after the checks, so a refused load keeps the ad it has. A load that gets here gives
    // up the held ad even if it is still fresh, and none is available until the completion
    // arrives.
    CleanupAppOpenAd();
    Log::Info("Loading the app open ad...");
    LoadedAppOpenAd::Load(_adUnitId, platform::AdLoadRequest{},
                          HeldFullScreenAd<LoadedAppOpenAd>::LoadCompletion(
                              *this, [](AppOpenAdController& c, std::shared_ptr<LoadedAppOpenAd> ad,
                                        std::shared_ptr<AdLoadFailure> failure) {
                                c.OnAppOpenAdLoaded(std::move(ad), std::move(failure));
                              }));
  } catch (const platform::AndroidJavaException& e) {
    Log::Error("Android Java Exception loading app open ad: {}", e.what());
    // If the flag stayed set after a throw, later loads would be turned away as already loading.
    isLoadingAd = false;
  } catch (const std::exception& e) {
    Log::Error("Exception loading app open ad: {}", e.what());
    isLoadingAd = false;
  }
}

void AppOpenAdController::OnAppOpenAdLoaded(std::shared_ptr<LoadedAppOpenAd> ad,
                                            std::shared_ptr<AdLoadFailure> failure) {
  Guarded("Error handling app open ad load callback: ", [&] {
    // Cleared ahead of the branches, so a failed load does not block its own retry.
    isLoadingAd = false;
    if (!ad || failure) {
      // An ad that came with a failure counts as a failure; it is never held, so free it.
      if (ad) ad->Destroy();
      Log::Error("App open ad failed to load: {}", FailureText(failure));
      // A sooner reload stays. With one due at 5 s after a failed show, a load failing at 3 s asks
      // for 33 s, and the call at 5 s is kept.
      if (MayScheduleReload()) DelayedCallUnlessSooner(kLoadMethod, kLoadRetrySeconds);
      return;
    }
    // The teardown has already emptied the slot, so an ad stored now would have nobody left to
    // release it.
    if (hasBeenDestroyed) {
      ad->Destroy();
      return;
    }
    // Read before the move into the slot below, which leaves `ad` empty.
    Log::Info("App open ad loaded with response: {}", ad->GetResponseInfo());
    // The lifetime counts from the handling of the completion, not from the request.
    expireTime = platform::DeviceClock::Now() + kAdLifetime;
    appOpenAd.Hold(std::move(ad));
    // A retry still pending was for a failure this load has mended: left to fire, it would
    // destroy this ad and load another, and a return during that load would show nothing.
    CancelDelayedCalls();
    // Hold has just cleared this mark, so each new ad gets its own handlers. They are registered
    // after Hold because Forward ties each one to the ad then in the slot.
    if (!appOpenAd.HandlersRegistered()) {
      RegisterEventHandlers();
      appOpenAd.SetHandlersRegistered();
    }
  });
}

void AppOpenAdController::RegisterEventHandlers() {
  Guarded("Error registering app open ad event handlers: ", [&] {
    LoadedAppOpenAd* ad = appOpenAd.Get();
    if (!ad) {
      Log::Error("Cannot register event handlers for null app open ad");
      return;
    }
    using Self = AppOpenAdController;
    appOpenAd.ForwardLoggedEvents(*this, &Self::appOpenAd, "App open ad");
    // Closing and failing both empty the slot, so whichever is handled first wins: a later event
    // of the same ad finds it no longer held and is dropped.
    appOpenAd.Forward(*this, &Self::appOpenAd, ad->OnAdFullScreenContentClosed, [](Self& c) {
      Guarded("Error in OnAdFullScreenContentClosed: ", [&] { c.OnClosed(); });
    });
    appOpenAd.Forward(*this, &Self::appOpenAd, ad->OnAdFullScreenContentFailed,
                      [](Self& c, const AdShowFailure& failure) {
                        Guarded("Error in OnAdFullScreenContentFailed: ", [&] { c.OnShowFailed(failure); });
                      });
    Log::Info("App open ad event handlers registered successfully");
  });
}

// ---- showing ----

void AppOpenAdController::OnAppStateChanged(AppState state) {
  if (hasBeenDestroyed) return;
  Guarded("Error handling app state change: ", [&] {
    Log::Info("App State changed to: {}", platform::AppStateName(state));
    // An unavailable ad is passed over without a load here; OnSuspend starts that one on the
    // resume.
    if (state == AppState::Foreground && IsAdAvailable()) ShowAppOpenAd();
  });
}

void AppOpenAdController::ShowAppOpenAd() {
  if (hasBeenDestroyed) {
    Log::Warning("AppOpenAdController destroyed, cannot show ad");
    return;
  }
  // One full-screen ad of ours at a time, and none on the way back from one (which also
  // makes one show at most for one return: the first show covers the rest of it).
  if (FullScreenAdState::Busy()) {
    // After a close at 100.0 s a call at 100.4 s ends here; from 101.0 s on it goes through.
    Log::Info("App open ad not shown: another full-screen ad is on screen or just closed");
    return;
  }
  try {
    if (appOpenAd && appOpenAd.Get()->CanShowAd()) {
      Log::Info("Showing app open ad.");
      appOpenAd.Show([](LoadedAppOpenAd& ad) { ad.Show(); });
      return;
    }
    if (appOpenAd) {
      Log::Warning("App open ad is not ready yet.");
    } else {
      Log::Warning("App open ad is null, loading new ad.");
    }
    // Reached with an empty slot or with an ad the SDK cannot show; the load releases the latter
    // first.
    LoadAppOpenAd();
  } catch (const std::exception& e) {
    Log::Error("Error showing app open ad: {}", e.what());
    // Show has rolled back its on-screen mark before the exception gets here, so this load is not
    // deferred as "showing".
    LoadAppOpenAd();
  }
}

bool AppOpenAdController::MayScheduleReload() const {
  return !hasBeenDestroyed && Owner().IsLive() && Owner().ActiveInHierarchy();
}

void AppOpenAdController::OnClosed() {
  Log::Info("App open ad full screen content closed.");
  // Must come before the load: the release ends the show in FullScreenAdState, and LoadAppOpenAd
  // refuses while the ad still counts as showing.
  CleanupAppOpenAd();
  if (MayScheduleReload()) LoadAppOpenAd();
}

void AppOpenAdController::OnShowFailed(const AdShowFailure& failure) {
  Log::Error("App open ad failed to open full screen content: {}", FailureText(&failure));
  // This release also starts the one-second settle time, as after a normal close.
  CleanupAppOpenAd();
  if (MayScheduleReload()) DelayedCallUnlessSooner(kLoadMethod, kShowFailedReloadSeconds);
}

// ---- release ----

void AppOpenAdController::CleanupAppOpenAd() {
  appOpenAd.Release("App open ad cleaned up successfully", "Error cleaning up app open ad: ");
}

void AppOpenAdController::ForceReloadAd() {
  Guarded("Error force reloading app open ad: ", [&] {
    // The ad on screen is not pulled from under the person; LoadAppOpenAd says so.
    if (!appOpenAd.Showing()) CleanupAppOpenAd();
    LoadAppOpenAd();
  });
}

AppOpenAdController* AppOpenAdController::GetInstance() {
  try {
    AppOpenAdController* c = Instance.Get();
    // The flag is tested besides the handle because teardown sets it before it clears Instance.
    // Callers must expect null.
    if (c && !c->hasBeenDestroyed) return c;
    Log::Warning("AppOpenAdController instance not available");
  } catch (const std::exception& e) {
    Log::Error("Error getting AppOpenAdController instance: {}", e.what());
  }
  return nullptr;
}

const engine::MethodTable& AppOpenAdController::ExposedMethods() const {
  // Built on the first call and shared by all controllers; it extends the base behaviour's table.
  static const engine::MethodTable table = engine::MethodTable(&SceneBehaviour::BaseMethods())
                                               .Method(kLoadMethod, &AppOpenAdController::LoadAppOpenAd)
                                               .Method("ShowAppOpenAd", &AppOpenAdController::ShowAppOpenAd)
                                               .Method("ForceReloadAd", &AppOpenAdController::ForceReloadAd);
  return table;
}

}  // namespace ads
