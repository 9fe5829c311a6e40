/*
 * Keeps one banner controller alive across scenes and runs its three ad views: two banners in the
 * top corners and a medium rectangle at the bottom right. Unit ids come from the remote record or
 * from the fallback fields, and a request drops the old views before it creates and loads new
 * ones. Each scene load, while the format is switched on, starts a timed routine that releases,
 * requests and then shows the banners. The views' load results are posted back to the controller,
 * where they are just logged.
 */
#include "ads/banner/BannerAd.h"

#include "ads/common/Guarded.h"
#include "ads/common/MainThreadTarget.h"
#include "ads/fullscreen/AdFailureText.h"
#include "ads/gate/AdUnitGate.h"
#include "ads/gate/Ads_SDK_Manage.h"
#include "ads/remote/Nimbus_Remote_Data.h"
#include "engine/core/Engine.h"
#include "engine/core/ProcessWideReset.h"
#include "engine/log/Log.h"

#include <exception>

namespace ads {

using engine::Log;
using engine::RoutineWait;
using platform::AdBannerSize;
using platform::AdScreenCorner;

engine::Handle<BannerAd> BannerAd::Instance;

namespace {
// Instance is a static and lasts as long as the process, so this registers the lambda that empties
// it between runs sharing one process.
const engine::ProcessWideReset kFreshBanner("BannerAd::Instance", [] { BannerAd::Instance.Reset(); });
}  // namespace

void BannerAd::OnCreated() {
  if (BannerAd* first = Instance.Get(); first && first != this) {
    // Out of sight at once: no Start, no request, and FindInScene finds the first controller.
    isDuplicate = true;
    Owner().SetActive(false);
    engine::Destroy(Owner());
    return;
  }
  // From here on this is the one controller. The ids are chosen now because Start, which comes
  // later, may request with them at once. The listener holds a handle instead of a bare pointer,
  // so a call that finds the controller gone does nothing.
  Instance = engine::Handle<BannerAd>(this);
  engine::PersistAcrossScenes(Owner());
  SetAdUnitID();
  sceneLoadedListener = engine::Engine::Current().SceneLoaded().Add(
      [self = engine::Handle<BannerAd>(this)](const engine::SceneLoadedEvent& loaded) {
        if (BannerAd* banner = self.Get()) banner->OnSceneLoaded(loaded);
      });
}

void BannerAd::Start() {
  if (isDuplicate) return;
  if (ShouldShowAds()) RequestBanner();
}

bool BannerAd::ShouldShowAds() const { return FormatMayLoad(Nimbus_Remote_Data::AndroidBannerControl); }

// The remote ids count only as a full set: with both banner ids filled in but the medium one
// empty, the answer is false.
bool BannerAd::IsRemoteDataAvailable() const {
  try {
    return !Nimbus_Remote_Data::Android_Admob_Banner_ID.empty() && !Nimbus_Remote_Data::Android_Admob_Banner2_ID.empty() &&
           !Nimbus_Remote_Data::Android_Admob_Banner_Medium_ID.empty();
  } catch (const std::exception& e) {
    Log::Error("Error checking remote data availability: {}", e.what());
    return false;
  }
}

void BannerAd::SetFallbackAndroidIDs() {
  _adUnitId = Android_banner1_ID;
  _adUnitId2 = Android_banner2_ID;
  _adUnitIdMedium = Android_banner_Medium_ID;
}

void BannerAd::SetAdUnitID() {
  ChooseUnitIds(
      "Ad Unit IDs", IsRemoteDataAvailable(),
      [&] {
        _adUnitId = Nimbus_Remote_Data::Android_Admob_Banner_ID;
        _adUnitId2 = Nimbus_Remote_Data::Android_Admob_Banner2_ID;
        _adUnitIdMedium = Nimbus_Remote_Data::Android_Admob_Banner_Medium_ID;
      },
      [&] { SetFallbackAndroidIDs(); });
}

void BannerAd::RequestBanner() {
  if (isDuplicate || isSceneChanging) return;
  // The ids date from OnCreated. If the first is not valid, all three are chosen again, which
  // picks up a remote record filled in since then.
  if (!ValidUnitId(_adUnitId)) SetAdUnitID();
  if (!ShouldShowAds()) {
    Log::Info("Ads conditions not met, skipping banner request");
    return;
  }
  Guarded("Error requesting banner ads: ", [&] {
    Log::Info("Requesting banner ads...");
    // The slots must be empty before CreateView overwrites them, or the old views would lose the
    // listener tokens needed to detach them. It also means that an id that is not valid leaves its
    // slot empty.
    DestroyExistingBanners();
    if (ValidUnitId(_adUnitId)) {
      Log::Info("Creating banner 1 with ID: {}", _adUnitId);
      CreateView(bannerView, _adUnitId, AdBannerSize::Banner, AdScreenCorner::TopRight);
    }
    if (ValidUnitId(_adUnitId2)) {
      Log::Info("Creating banner 2 with ID: {}", _adUnitId2);
      CreateView(bannerView1, _adUnitId2, AdBannerSize::Banner, AdScreenCorner::TopLeft);
    }
    if (ValidUnitId(_adUnitIdMedium)) {
      Log::Info("Creating rectangle banner with ID: {}", _adUnitIdMedium);
      CreateView(bannerViewRect, _adUnitIdMedium, AdBannerSize::MediumRectangle, AdScreenCorner::BottomRight);
    }
    // A new rectangle starts hidden and stays so until ShowRect is called.
    HideRect();
  });
}

void BannerAd::CreateView(View& slot, const std::string& unitId, AdBannerSize size, AdScreenCorner corner) {
  slot.view = platform::AdBannerView::Create(unitId, size, corner);
  const MainThreadTarget<BannerAd> self(*this);
  // Both listeners are attached before LoadAd, so that even an immediate result is heard. Their
  // tokens stay in the slot for DestroyExistingBanners.
  slot.loaded = slot.view->OnBannerAdLoaded.Add([self] { self.Post([](BannerAd& b) { b.OnBannerAdLoaded(); }); });
  slot.failed = slot.view->OnBannerAdLoadFailed.Add([self](const platform::AdLoadFailure& error) {
    // The error is captured by value, because the posted call may run after the reference has
    // ended.
    self.Post([error](BannerAd& b) { b.OnBannerAdFailedToLoad(error); });
  });
  slot.view->LoadAd(platform::AdLoadRequest{});
}

void BannerAd::DestroyExistingBanners() {
  Guarded("Error destroying existing banners: ", [&] {
    for (View* slot : {&bannerView, &bannerView1, &bannerViewRect}) {
      if (!*slot) continue;
      // Listeners come off before the view is destroyed, and the slot is then blanked, so a second
      // call finds nothing to do.
      slot->view->OnBannerAdLoaded.Remove(slot->loaded);
      slot->view->OnBannerAdLoadFailed.Remove(slot->failed);
      slot->view->Destroy();
      *slot = View{};
    }
  });
}

void BannerAd::ShowBanner() {
  if (isDuplicate) return;
  // The flag carries the decision out of the guarded block, so RequestBanner runs under its own
  // guard and error text.
  bool request = false;
  Guarded("Error showing banner: ", [&] {
    if (bannerView && bannerView1) {
      Log::Info("Showing banner ads");
      bannerView.view->Show();
      bannerView1.view->Show();
      if (bannerViewRect) bannerViewRect.view->Hide();
    } else {
      Log::Info("Banner views not available, requesting new banners");
      request = true;
    }
  });
  if (request) RequestBanner();
}

void BannerAd::ShowRect() {
  if (isDuplicate) return;
  bool request = false;
  Guarded("Error showing rectangle banner: ", [&] {
    if (bannerViewRect) {
      bannerViewRect.view->Show();
    } else {
      Log::Info("Rectangle banner not available, requesting new banner");
      request = true;
    }
  });
  if (request) RequestBanner();
}

void BannerAd::HideRect() {
  Guarded("Error hiding rectangle banner: ", [&] {
    if (bannerViewRect) bannerViewRect.view->Hide();
  });
}

void BannerAd::HideBanner() {
  Guarded("Error hiding banner: ", [&] {
    if (bannerView) bannerView.view->Hide();
    if (bannerView1) bannerView1.view->Hide();
  });
}

void BannerAd::OnBannerAdLoaded() { Log::Info("Banner ad loaded successfully"); }

void BannerAd::OnBannerAdFailedToLoad(const platform::AdLoadFailure& error) {
  Log::Error("Banner ad failed to load: {}", FailureText(&error));
}

void BannerAd::OnSceneLoaded(const engine::SceneLoadedEvent& loaded) {
  Log::Info("Scene loaded: {}", loaded.scene_name);
  isSceneChanging = false;
  // Offline too: releasing the views needs no network, and a view left over from the scene
  // before (the medium rectangle of its loading panel) must not stay over this one. The
  // routine's request and show keep the whole gate.
  if (FormatSwitchedOn(Nimbus_Remote_Data::AndroidBannerControl)) {
    StartRoutine(ReinitializeAdsAfterSceneLoad(), "ReinitializeAdsAfterSceneLoad");
  }
}

// With the SDK ready, the views go 1 s after the load, the request follows at 1.5 s and the show
// at 2.5 s. Otherwise the routine first waits for initialization plus another 0.5 s.
engine::TimedRoutine BannerAd::ReinitializeAdsAfterSceneLoad() {
  co_await RoutineWait::Seconds(1.0);
  if (!Ads_SDK_Manage::isAdsInitialize) {
    Log::Info("Ads SDK not initialized, waiting...");
    co_await RoutineWait::Until([] { return Ads_SDK_Manage::isAdsInitialize; });
    co_await RoutineWait::Seconds(0.5);
  }
  DestroyExistingBanners();
  co_await RoutineWait::Seconds(0.5);
  RequestBanner();
  co_await RoutineWait::Seconds(1.0);
  ShowBanner();
}

void BannerAd::RefreshAds() {
  if (isDuplicate) return;
  if (ShouldShowAds()) StartRoutine(RefreshAdsRoutine(), "RefreshAdsRoutine");
}

// The same sequence without the opening waits: release at once, request at 0.5 s, show at 1.5 s.
engine::TimedRoutine BannerAd::RefreshAdsRoutine() {
  DestroyExistingBanners();
  co_await RoutineWait::Seconds(0.5);
  RequestBanner();
  co_await RoutineWait::Seconds(1.0);
  ShowBanner();
}

void BannerAd::OnSuspend(bool paused) {
  if (paused) isSceneChanging = true;
}

void BannerAd::OnTeardown() {
  // Zero means no listener was added, as for a duplicate, which leaves OnCreated before
  // subscribing.
  if (sceneLoadedListener != 0) engine::Engine::Current().SceneLoaded().Remove(sceneLoadedListener);
  sceneLoadedListener = 0;
  DestroyExistingBanners();
}

const engine::MethodTable& BannerAd::ExposedMethods() const {
  // Built once, on the first call, and chained to the base table so that inherited names still
  // resolve.
  static const engine::MethodTable table = engine::MethodTable(&SceneBehaviour::BaseMethods())
                                               .Method("RequestBanner", &BannerAd::RequestBanner)
                                               .Method("ShowBanner", &BannerAd::ShowBanner)
                                               .Method("HideBanner", &BannerAd::HideBanner)
                                               .Method("RefreshAds", &BannerAd::RefreshAds);
  return table;
}

}  // namespace ads
