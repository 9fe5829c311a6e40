/*
 * Runs the interstitial's cycle of load, hold, show, release and load again. Start, a return from
 * the background, a show with nothing to show, a close and the delayed retries lead to
 * LoadInterstitialAd, whose checks decide whether a request goes out. The answer arrives in
 * OnInterstitialAdLoaded, which either holds the ad and hooks up its events or schedules a retry.
 * isAdLoading covers the time from request to answer, interstitialAd the time from answer to
 * release, and isDuplicate shuts the entry points of a surplus copy.
 */
#include "ads/fullscreen/AdmobInterstitialAd.h"

#include "ads/common/Guarded.h"
#include "ads/fullscreen/AdFailureText.h"
#include "ads/fullscreen/FullScreenAdState.h"
#include "ads/gate/AdUnitGate.h"
#include "ads/remote/Nimbus_Remote_Data.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/FindInScene.h"

#include <exception>

namespace ads {

using engine::Log;

namespace {
constexpr double kLoadRetrySeconds = 30.0;
constexpr double kShowRetrySeconds = 5.0;
// The delayed retries name their method by this string and ExposedMethods registers the load under
// it, so both must keep using the one constant.
constexpr const char* kLoadMethod = "LoadInterstitialAd";
}  // namespace

void AdmobInterstitialAd::SetAdUnitID() {
  ChooseUnitId("Interstitial Ad Unit ID", _adUnitId, Nimbus_Remote_Data::Android_Admob_Interstitial_ID, Android_ID);
}

bool AdmobInterstitialAd::ShouldLoadAds() const { return FormatMayLoad(Nimbus_Remote_Data::AndroidInterstitialControl); }

bool AdmobInterstitialAd::AliveAndActive() const { return IsLive() && Owner().ActiveInHierarchy(); }

void AdmobInterstitialAd::OnCreated() {
  SetAdUnitID();
  int controllers = 0;
  for (const engine::SceneObject* object : engine::FindInScene::AllWithTag(kTag)) {
    // This object counts itself: the first controller finds 1 and persists, a second finds 2 and
    // goes. Objects already being destroyed are left out, so a controller on its way out does not
    // cost its successor its place.
    controllers += object->IsLive() && !object->DestroyRequested();
  }
  if (controllers >= 2) {
    // Out of sight at once: no Start, no load, and FindInScene finds the first controller.
    isDuplicate = true;
    Owner().SetActive(false);
    engine::Destroy(Owner());
    return;
  }
  engine::PersistAcrossScenes(Owner());
}

void AdmobInterstitialAd::Start() {
  if (isDuplicate) return;
  // Chosen a second time because the remote values may have changed since OnCreated.
  // LoadInterstitialAd does not choose again, so later loads use this id.
  SetAdUnitID();
  if (ShouldLoadAds()) LoadInterstitialAd();
}

// A return at one of the checks schedules nothing; the next attempt is up to the next caller, such
// as a resume or a show.
void AdmobInterstitialAd::LoadInterstitialAd() {
  if (isDuplicate) return;
  if (isAdLoading) {
    Log::Info("Interstitial ad is already loading, skipping new request");
    return;
  }
  if (interstitialAd.Showing()) {
    Log::Info("Interstitial ad is showing, skipping new request");
    return;
  }
  if (!ShouldLoadAds()) {
    Log::Info("Ads conditions not met, skipping interstitial load");
    return;
  }
  if (!ValidUnitId(_adUnitId)) {
    Log::Error("Invalid Ad Unit ID, cannot load interstitial ad");
    return;
  }
  // Lets go of an ad that is held but not on screen, so from here until the answer arrives there
  // is nothing to show.
  CleanupInterstitialAd();
  isAdLoading = true;
  Log::Info("Loading the interstitial ad...");
  try {
    Ad::Load(_adUnitId, platform::AdLoadRequest{},
             HeldFullScreenAd<Ad>::LoadCompletion(*this, [](AdmobInterstitialAd& c, std::shared_ptr<Ad> ad,
                                                            std::shared_ptr<platform::AdLoadFailure> error) {
               c.OnInterstitialAdLoaded(std::move(ad), std::move(error));
             }));
  } catch (const platform::AndroidJavaException& e) {
    // The flag is cleared in both handlers, because if it stayed true each later load would stop
    // at the "already loading" check. No retry is scheduled for a request that throws.
    Log::Error("Android Java Exception loading interstitial ad: {}", e.what());
    isAdLoading = false;
  } catch (const std::exception& e) {
    Log::Error("Exception loading interstitial ad: {}", e.what());
    isAdLoading = false;
  }
}

void AdmobInterstitialAd::CleanupInterstitialAd() {
  interstitialAd.Release("Interstitial ad cleaned up successfully", "Error cleaning up interstitial ad: ");
}

void AdmobInterstitialAd::OnInterstitialAdLoaded(std::shared_ptr<Ad> ad,
                                                 std::shared_ptr<platform::AdLoadFailure> error) {
  // Cleared ahead of the try, so that neither a failed load nor an exception while handling the
  // answer blocks the next request.
  isAdLoading = false;
  try {
    if (ad && !error) {
      Log::Info("Interstitial ad loaded with response: {}", ad->GetResponseInfo());
      interstitialAd.Hold(std::move(ad));
      // A retry still pending was for a failure this load has mended.
      CancelDelayedCalls();
      if (!interstitialAd.HandlersRegistered()) {
        RegisterEventHandlers();
        interstitialAd.SetHandlersRegistered();
      }
      return;
    }
    // An ad that came with a failure is not used; it is ours to free.
    if (ad) ad->Destroy();
    Log::Error("Interstitial ad failed to load with error: {}", FailureText(error));
    // A retry already due sooner stays: with a show retry due in 5 s, this 30 s one changes
    // nothing. An inactive controller schedules none and relies on a later resume or show.
    if (AliveAndActive()) DelayedCallUnlessSooner(kLoadMethod, kLoadRetrySeconds);
  } catch (const std::exception& e) {
    Log::Error("Error handling interstitial ad load callback: {}", e.what());
  }
}

// Passes the ad's four events to the methods below. It works on the held ad, so Hold has to come
// first; with none held it logs and returns.
void AdmobInterstitialAd::RegisterEventHandlers() {
  Ad* ad = interstitialAd.Get();
  if (!ad) {
    Log::Error("Cannot register event handlers for null interstitial ad");
    return;
  }
  try {
    using Self = AdmobInterstitialAd;
    interstitialAd.Forward(*this, &Self::interstitialAd, ad->OnAdFullScreenContentClosed,
                           [](Self& c) { c.OnAdFullScreenContentClosed(); });
    interstitialAd.Forward(*this, &Self::interstitialAd, ad->OnAdFullScreenContentFailed,
                           [](Self& c, const platform::AdShowFailure& error) { c.OnAdFullScreenContentFailed(error); });
    interstitialAd.Forward(*this, &Self::interstitialAd, ad->OnAdFullScreenContentOpened,
                           [](Self& c) { c.OnAdFullScreenContentOpened(); });
    interstitialAd.Forward(*this, &Self::interstitialAd, ad->OnAdPaid,
                           [](Self& c, const platform::AdPaidValue& value) { c.OnAdPaid(value); });
    Log::Info("Interstitial ad event handlers registered successfully");
  } catch (const std::exception& e) {
    Log::Error("Error registering interstitial ad event handlers: {}", e.what());
  }
}

// Shows the held ad if the SDK says it can be shown. Otherwise, and also after an exception, it
// starts a load; the ad from that load is not shown on arrival but waits for another call.
void AdmobInterstitialAd::ShowAd() {
  if (isDuplicate) return;
  if (interstitialAd.Showing()) {
    Log::Warning("Interstitial ad is already showing.");
    return;
  }
  // Another of our full-screen ads (an app-open ad back from the background) is on screen:
  // the SDK would refuse the show; the loaded ad waits for the next call.
  if (FullScreenAdState::AnyShowing()) {
    Log::Warning("Interstitial ad not shown: another full-screen ad is on screen");
    return;
  }
  try {
    Ad* ad = interstitialAd.Get();
    if (ad && ad->CanShowAd()) {
      Log::Info("Showing interstitial ad.");
      interstitialAd.Show([](Ad& shown) { shown.Show(); });
      return;
    }
    if (ad) {
      Log::Warning("Interstitial ad is not ready yet.");
    } else {
      Log::Warning("Interstitial ad is null, loading new ad.");
    }
  } catch (const std::exception& e) {
    Log::Error("Error showing interstitial ad: {}", e.what());
  }
  // Replaces a held ad that cannot be shown, and does nothing more if a load is already under way.
  LoadInterstitialAd();
}

void AdmobInterstitialAd::OnAdFullScreenContentClosed() {
  Guarded("Error handling ad closed event: ", [&] {
    Log::Info("Interstitial ad full screen content closed.");
    // Released before the reload, since LoadInterstitialAd turns away requests while an ad counts
    // as showing.
    CleanupInterstitialAd();
    if (AliveAndActive()) LoadInterstitialAd();
  });
}

void AdmobInterstitialAd::OnAdFullScreenContentFailed(const platform::AdShowFailure& error) {
  Guarded("Error handling ad failed event: ", [&] {
    Log::Error("Interstitial ad failed to open full screen content with error: {}", FailureText(&error));
    CleanupInterstitialAd();
    // Being shorter than the 30 s load retry, this delay normally brings a pending retry forward.
    if (AliveAndActive()) DelayedCallUnlessSooner(kLoadMethod, kShowRetrySeconds);
  });
}

void AdmobInterstitialAd::OnAdFullScreenContentOpened() {
  Guarded("Error handling ad opened event: ", [] { Log::Info("Interstitial ad full screen content opened."); });
}

void AdmobInterstitialAd::OnAdPaid(const platform::AdPaidValue& value) {
  Guarded("Error handling ad paid event: ",
          [&] { Log::Info("Interstitial ad paid: {} {}", value.value, value.currency_code); });
}

void AdmobInterstitialAd::OnSuspend(bool paused) {
  if (paused || isDuplicate) return;
  // Only an empty slot is refilled: a held ad is kept, whether on screen or not. This also
  // restarts loading after a gate that was closed at Start has opened.
  if (AliveAndActive() && !interstitialAd && ShouldLoadAds()) LoadInterstitialAd();
}

void AdmobInterstitialAd::OnTeardown() {
  Guarded("Error in OnTeardown: ", [&] {
    // Delayed loads go first, so that none is left to request an ad for a controller that is being
    // torn down.
    CancelDelayedCalls();
    CleanupInterstitialAd();
  });
}

// False also for the ad on screen and when the SDK's check throws, so callers need no handling of
// their own.
bool AdmobInterstitialAd::IsAdReady() const {
  try {
    const Ad* ad = interstitialAd.Get();
    return ad && !interstitialAd.Showing() && ad->CanShowAd();
  } catch (const std::exception& e) {
    Log::Error("Error checking if ad is ready: {}", e.what());
    return false;
  }
}

// The showing check has to precede the release; the same check in LoadInterstitialAd would come
// too late to spare the ad on screen. The held ad is dropped even if the load is then refused, for
// example by a closed gate.
void AdmobInterstitialAd::ForceReloadAd() {
  if (isDuplicate) return;
  Guarded("Error force reloading ad: ", [&] {
    // The ad on screen keeps its close.
    if (interstitialAd.Showing()) {
      Log::Info("Interstitial ad is showing, skipping new request");
      return;
    }
    CleanupInterstitialAd();
    LoadInterstitialAd();
  });
}

void AdmobInterstitialAd::SetFallbackID() { _adUnitId = Android_ID; }

const engine::MethodTable& AdmobInterstitialAd::ExposedMethods() const {
  // Built on the first call and shared by all instances; the base table stays reachable through
  // it.
  static const engine::MethodTable table = engine::MethodTable(&SceneBehaviour::BaseMethods())
                                               .Method("ShowAd", &AdmobInterstitialAd::ShowAd)
                                               .Method(kLoadMethod, &AdmobInterstitialAd::LoadInterstitialAd)
                                               .Method("ForceReloadAd", &AdmobInterstitialAd::ForceReloadAd);
  return table;
}

}  // namespace ads
