/*
 * Keeps a rewarded ad in stock, shows it on request and turns the SDK's reward into one call of
 * RewardAfterAd. Loads are requested through LoadRewardedAd and answered in OnRewardedAdLoaded,
 * which holds the ad or schedules one of a limited number of retries. Closing and failing to show
 * both release the ad and lead to a new load. The reward takes its own path, tied to a show number
 * instead of the held ad, so it does not depend on whether the ad has been released.
 * hasBeenDestroyed, set first at teardown, stops the steps that could still be called afterwards.
 */
#include "ads/fullscreen/AdmobRewardedAd.h"

#include "ads/common/Guarded.h"
#include "ads/common/MainThreadTarget.h"
#include "ads/fullscreen/AdFailureText.h"
#include "ads/gate/AdUnitGate.h"
#include "ads/remote/Nimbus_Remote_Data.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

#include <exception>

namespace ads {

using engine::Log;

namespace {
// Shared by the delayed retries and the method table, which have to agree on the name.
constexpr const char* kLoadMethod = "LoadRewardedAd";

// The show path asks for the network alone, without the remote switches that the load gate also
// covers.
bool Reachable() { return engine::Application::InternetReachability() != engine::ReachabilityStatus::NotReachable; }
}  // namespace

void AdmobRewardedAd::SetAdUnitID() {
  ChooseUnitId("Rewarded Ad Unit ID", _adUnitIdRewarded, Nimbus_Remote_Data::Android_Admob_Rewarded_ID, Android_ID);
}

// A missing panel is only reported; ShowAdsNotAvailablePanel copes with it again when the panel is
// needed.
void AdmobRewardedAd::ValidateReferences() {
  Guarded("Error validating references: ", [&] {
    if (!adsNotAvailablePanel) Log::Warning("adsNotAvailablePanel is not assigned in AdmobRewardedAd");
  });
}

bool AdmobRewardedAd::ShouldLoadAds() const { return FormatMayLoad(Nimbus_Remote_Data::AndroidRewardedControl); }

bool AdmobRewardedAd::AliveAndActive() const { return IsLive() && Owner().ActiveInHierarchy(); }

void AdmobRewardedAd::OnCreated() {
  SetAdUnitID();
  ValidateReferences();
}

void AdmobRewardedAd::Start() {
  if (ShouldLoadAds()) LoadRewardedAd();
}

void AdmobRewardedAd::LoadRewardedAd() {
  if (hasBeenDestroyed) {
    Log::Warning("AdmobRewardedAd destroyed, cannot load ad");
    return;
  }
  if (isLoadingAd) {
    Log::Info("Rewarded ad is already loading");
    return;
  }
  if (rewardedAd.Showing()) {
    Log::Info("Rewarded ad is showing, skipping load");
    return;
  }
  if (!ShouldLoadAds()) {
    Log::Info("Rewarded ads conditions not met, skipping load");
    return;
  }
  if (!ValidUnitId(_adUnitIdRewarded)) {
    Log::Error("Invalid Rewarded Ad Unit ID");
    return;
  }
  try {
    SetAdUnitID();
    // Raised before the request and cleared by the answer or by the handler below. Left standing
    // after an exception, it would turn away each later load.
    isLoadingAd = true;
    CleanupRewardedAd();
    Log::Info("Loading the rewarded ad...");
    Ad::Load(_adUnitIdRewarded, platform::AdLoadRequest{},
             HeldFullScreenAd<Ad>::LoadCompletion(*this, [](AdmobRewardedAd& c, std::shared_ptr<Ad> ad,
                                                            std::shared_ptr<platform::AdLoadFailure> error) {
               c.OnRewardedAdLoaded(std::move(ad), std::move(error));
             }));
  } catch (const std::exception& e) {
    Log::Error("Exception loading rewarded ad: {}", e.what());
    isLoadingAd = false;
  }
}

void AdmobRewardedAd::CleanupRewardedAd() {
  rewardedAd.Release("Rewarded ad cleaned up successfully", "Error cleaning up rewarded ad: ");
}

void AdmobRewardedAd::OnRewardedAdLoaded(std::shared_ptr<Ad> ad, std::shared_ptr<platform::AdLoadFailure> error) {
  // Cleared before the outcome is looked at, so that an exception further down cannot block later
  // loads.
  isLoadingAd = false;
  try {
    if (ad && !error) {
      Log::Info("Rewarded ad loaded with response: {}", ad->GetResponseInfo());
      rewardedAd.Hold(std::move(ad));
      // A success restores the full set of retries for the next run of failures.
      currentRetryCount = 0;
      // A retry still pending was for a failure this load has mended.
      CancelDelayedCalls();
      if (!rewardedAd.HandlersRegistered()) {
        RegisterEventHandlers();
        rewardedAd.SetHandlersRegistered();
      }
      return;
    }
    if (ad) ad->Destroy();  // not used, so ours to free
    Log::Error("Rewarded ad failed to load: {}", FailureText(error));
    // The counter holds the retries used since the last success or forced reload. Failures 1, 2
    // and 3 wait 5 * 1 = 5, 5 * 2 = 10 and 5 * 3 = 15 s; the fourth finds 3 >= 3 and stops. Failed
    // loads started by a resume or a show use up attempts too, and can still be started after the
    // last one.
    if (currentRetryCount >= maxRetryAttempts || hasBeenDestroyed) return;
    const int attempt = ++currentRetryCount;
    const double delay = retryDelay * attempt;
    Log::Info("Retrying rewarded ad load in {} seconds... Attempt {}/{}", delay, attempt, maxRetryAttempts);
    // An inactive controller has used up the attempt but gets no delayed call. A call already due
    // sooner is kept.
    if (AliveAndActive()) DelayedCallUnlessSooner(kLoadMethod, delay);
  } catch (const std::exception& e) {
    Log::Error("Error handling rewarded ad load callback: {}", e.what());
  }
}

void AdmobRewardedAd::RegisterEventHandlers() {
  Ad* ad = rewardedAd.Get();
  if (!ad) {
    Log::Error("Cannot register event handlers for null rewarded ad");
    return;
  }
  try {
    using Self = AdmobRewardedAd;
    // The events that need only a log line are forwarded together; close and failure follow
    // separately because they also change the controller's state.
    rewardedAd.ForwardLoggedEvents(*this, &Self::rewardedAd, "Rewarded ad");
    rewardedAd.Forward(*this, &Self::rewardedAd, ad->OnAdFullScreenContentClosed,
                       [](Self& c) { c.OnAdFullScreenContentClosed(); });
    rewardedAd.Forward(*this, &Self::rewardedAd, ad->OnAdFullScreenContentFailed,
                       [](Self& c, const platform::AdShowFailure& error) { c.OnAdFullScreenContentFailed(error); });
    Log::Info("Rewarded ad event handlers registered successfully");
  } catch (const std::exception& e) {
    Log::Error("Error registering rewarded ad event handlers: {}", e.what());
  }
}

// Offline, it opens the panel and keeps a loaded ad for later, without starting a load. Online but
// with no ad to show, or after an exception, it opens the panel and starts a load, whose ad then
// waits for the next press.
void AdmobRewardedAd::ShowRewardedAd() {
  if (hasBeenDestroyed) {
    Log::Warning("AdmobRewardedAd destroyed, cannot show ad");
    return;
  }
  if (rewardedAd.Showing()) {
    Log::Warning("Rewarded ad is already showing");
    return;
  }
  try {
    if (!Reachable()) {
      ShowAdsNotAvailablePanel();
      return;
    }
    Ad* ad = rewardedAd.Get();
    if (ad && ad->CanShowAd()) {
      Log::Info("Showing rewarded ad...");
      rewardedAd.Show([&](Ad& shown) {
        // The target and the show number are taken here, on the main thread, because the reward
        // callback may run on the SDK's thread. The reward is captured by value, as the posted
        // work runs after the callback has returned.
        shown.Show([self = MainThreadTarget<AdmobRewardedAd>(*this),
                    show = rewardedAd.ShowNumber()](const platform::EarnedReward& reward) {
          self.Post([show, reward](AdmobRewardedAd& c) { c.OnUserEarnedReward(show, reward); },
                    [] { Log::Warning("AdmobRewardedAd destroyed during reward"); });
        });
      });
      return;
    }
    Log::Warning("Rewarded ad not ready, loading new ad");
  } catch (const std::exception& e) {
    Log::Error("Error showing rewarded ad: {}", e.what());
  }
  ShowAdsNotAvailablePanel();
  LoadRewardedAd();
}

// Does not ask whether the ad is still held, so a reward that reaches the main thread after the
// close, when the ad is already released, is still paid.
void AdmobRewardedAd::OnUserEarnedReward(std::uint64_t show, const platform::EarnedReward& reward) {
  if (hasBeenDestroyed) {
    Log::Warning("AdmobRewardedAd destroyed during reward");
    return;
  }
  // If show 4 reports its reward twice, the second report finds rewardedShow == 4 and returns.
  // Since the field starts at 0, a show numbered 0 would never pay; the numbers have to start
  // above it.
  if (show == rewardedShow) return;  // this show has paid already
  // Recorded before the listeners run, so a listener that throws, or a repeated report, cannot
  // lead to a second payment.
  rewardedShow = show;
  Guarded("Error processing user reward: ", [&] {
    Log::Info("Rewarded ad rewarded the user. Type: {}, Amount: {}", reward.type, reward.amount);
    RewardAfterAd.Invoke();
  });
}

void AdmobRewardedAd::OnAdFullScreenContentClosed() {
  Guarded("Error in OnAdFullScreenContentClosed: ", [&] {
    Log::Info("Rewarded ad full screen content closed.");
    // The release comes first because LoadRewardedAd refuses while an ad counts as showing.
    CleanupRewardedAd();
    if (!hasBeenDestroyed && AliveAndActive()) LoadRewardedAd();
  });
}

void AdmobRewardedAd::OnAdFullScreenContentFailed(const platform::AdShowFailure& error) {
  Guarded("Error in OnAdFullScreenContentFailed: ", [&] {
    Log::Error("Rewarded ad failed to open full screen content: {}", FailureText(&error));
    ShowAdsNotAvailablePanel();
    CleanupRewardedAd();
    // Waits the base delay of 5 s without touching currentRetryCount, so a failed show does not
    // use up a load retry.
    if (!hasBeenDestroyed && AliveAndActive()) DelayedCallUnlessSooner(kLoadMethod, retryDelay);
  });
}

// The panel stays open until HideAdsNotAvailablePanel is called; an ad that loads in the meantime
// does not close it.
void AdmobRewardedAd::ShowAdsNotAvailablePanel() {
  Guarded("Error showing ads not available panel: ", [&] {
    if (engine::SceneObject* panel = adsNotAvailablePanel.Get()) {
      panel->SetActive(true);
    } else {
      Log::Warning("adsNotAvailablePanel is null or destroyed");
    }
  });
}

void AdmobRewardedAd::HideAdsNotAvailablePanel() {
  Guarded("Error hiding ads not available panel: ", [&] {
    if (engine::SceneObject* panel = adsNotAvailablePanel.Get()) panel->SetActive(false);
  });
}

// Goes by readiness, not by whether an ad is held, so on a resume an ad that can no longer be
// shown is replaced as well.
void AdmobRewardedAd::OnSuspend(bool paused) {
  if (paused || hasBeenDestroyed) return;
  Guarded("Error in OnSuspend: ", [&] {
    // An ad on screen is not "not ready": it keeps its close and its reward.
    if (!rewardedAd.Showing() && !IsAdReady() && ShouldLoadAds()) LoadRewardedAd();
  });
}

void AdmobRewardedAd::OnTeardown() {
  // Set outside the guarded step, so it holds even if the cleanup throws, and before it, so a call
  // arriving during the cleanup already finds the controller closed.
  hasBeenDestroyed = true;
  Guarded("Error in OnTeardown: ", [&] {
    CancelDelayedCalls();
    CleanupRewardedAd();
    // Drops the listeners along with whatever their functions captured, so none is invoked for
    // this controller again.
    RewardAfterAd.RemoveAllListeners();
    Log::Info("AdmobRewardedAd destroyed and cleaned up");
  });
}

// An exception from the SDK's check counts as not ready, which makes OnSuspend try a new load.
bool AdmobRewardedAd::IsAdReady() const {
  try {
    const Ad* ad = rewardedAd.Get();
    if (!ad || rewardedAd.Showing() || !ad->CanShowAd()) return false;
    return !hasBeenDestroyed;
  } catch (const std::exception& e) {
    Log::Error("Error checking if rewarded ad is ready: {}", e.what());
    return false;
  }
}

void AdmobRewardedAd::ForceReloadAd() {
  if (hasBeenDestroyed) {
    Log::Warning("Cannot force reload - object destroyed");
    return;
  }
  Guarded("Error force reloading rewarded ad: ", [&] {
    if (rewardedAd.Showing()) {
      Log::Info("Rewarded ad is showing, skipping load");
      return;
    }
    // Gives the new load its three retries back, even after earlier failures had used them up. The
    // showing check above must stay ahead of the release, or the ad on screen would lose its close
    // handling.
    currentRetryCount = 0;
    CleanupRewardedAd();
    LoadRewardedAd();
  });
}

// Returns 0 for an empty function or when adding fails. RemoveRewardListener ignores 0, so a
// caller can pass the result back without checking it.
engine::ListenerId AdmobRewardedAd::AddRewardListener(std::function<void()> listener) {
  engine::ListenerId id = 0;
  if (!listener) return id;
  Guarded("Error adding reward listener: ", [&] {
    id = RewardAfterAd.AddListener(std::move(listener));
    Log::Info("Reward listener added successfully");
  });
  return id;
}

void AdmobRewardedAd::RemoveRewardListener(engine::ListenerId id) {
  if (id == 0) return;
  Guarded("Error removing reward listener: ", [&] {
    RewardAfterAd.RemoveListener(id);
    Log::Info("Reward listener removed successfully");
  });
}

void AdmobRewardedAd::SetFallbackAdUnitId() { _adUnitIdRewarded = Android_ID; }

const engine::MethodTable& AdmobRewardedAd::ExposedMethods() const {
  // A static local, built once on the first call; it extends the base class's table with the
  // methods that can be called by name.
  static const engine::MethodTable table = engine::MethodTable(&SceneBehaviour::BaseMethods())
                                               .Method("ShowRewardedAd", &AdmobRewardedAd::ShowRewardedAd)
                                               .Method("HideAdsNotAvailablePanel",
                                                       &AdmobRewardedAd::HideAdsNotAvailablePanel)
                                               .Method(kLoadMethod, &AdmobRewardedAd::LoadRewardedAd)
                                               .Method("ForceReloadAd", &AdmobRewardedAd::ForceReloadAd);
  return table;
}

}  // namespace ads
