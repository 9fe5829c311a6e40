/*
 * Acts out an ads SDK in simulated time. Loads, shows and initialisation queue their steps on
 * timeline_ with After, and results reach the listeners through Deliver. The outcome of a load is
 * fixed when it is called, though a cut connection can still turn it into a network failure at
 * completion. One full-screen ad at a time is held in showing_, and show_serial_ lets a delayed
 * step see that its show is over. Banner views are held weakly and belong to whoever asked for
 * them.
 */
#include "platform/ads/AdsSimulation.h"

#include "engine/core/Engine.h"
#include "platform/common/NetworkCall.h"

#include <fmt/format.h>

#include <stdexcept>

namespace platform {

namespace {
constexpr int kCodeInternal = 0;
constexpr int kCodeNetwork = 2;
constexpr int kCodeNoFill = 3;
constexpr int kCodeAlreadyUsed = 1;
constexpr int kCodeAnotherShowing = 2;
constexpr int kCodeShowFailed = 3;

std::shared_ptr<AdLoadFailure> NetworkFailure() {
  return std::make_shared<AdLoadFailure>(AdLoadFailure{kCodeNetwork, "Network error."});
}
}  // namespace

AdsSimulation::AdsSimulation(engine::Engine& engine, engine::CallbackList<std::string_view>& events)
    : engine_(engine), events_(events), timeline_(engine, "ads") {}

void AdsSimulation::Event(std::string line) { events_.Invoke(line); }

// Called before a load queues anything or touches a view, so a load that throws leaves no
// completion behind and a banner keeps its earlier status. The load has been counted by then.
void AdsSimulation::ThrowIfAsked(const LoadBehaviour& behaviour) const {
  const std::string message = behaviour.message.empty() ? "the load call failed" : behaviour.message;
  if (behaviour.outcome == LoadBehaviour::Outcome::Throws) throw std::runtime_error(message);
  if (behaviour.outcome == LoadBehaviour::Outcome::ThrowsJava) throw AndroidJavaException(message);
}

// Null means there is no failure object, which is not the same as success: NoFailureObject gives
// null too. For AdAndFailure this supplies the failure half and LoadFullScreen the ad.
std::shared_ptr<AdLoadFailure> AdsSimulation::FailureFor(const LoadBehaviour& behaviour) const {
  using Outcome = LoadBehaviour::Outcome;
  switch (behaviour.outcome) {
    case Outcome::Fill:
    case Outcome::NoFailureObject:
    case Outcome::Throws:
    case Outcome::ThrowsJava: return nullptr;
    case Outcome::NoFill: return std::make_shared<AdLoadFailure>(AdLoadFailure{kCodeNoFill, "No fill."});
    case Outcome::Failure:
    case Outcome::AdAndFailure:
      return std::make_shared<AdLoadFailure>(AdLoadFailure{kCodeInternal, behaviour.message});
    case Outcome::FailureWithoutMessage: return std::make_shared<AdLoadFailure>(AdLoadFailure{kCodeInternal, ""});
  }
  return nullptr;
}

// ---- initialisation ----

void AdsSimulation::Initialize(std::function<void(const InitializationStatus&)> on_done) {
  ++initializations_;
  // Made at the call and asked at the completion, so it can answer for the time in between.
  const NetworkCall call(engine_.App());
  InitializationStatus status{settings_.adapters};
  // The adapter states are copied at the call; changing the settings during the latency does not
  // alter this answer. The lambda is mutable because a cut connection rewrites that copy.
  timeline_.After(settings_.initialization_latency, [this, call, status = std::move(status),
                                                     on_done = std::move(on_done)]() mutable {
    // Adapters that could not reach their networks are not ready.
    if (call.Cut()) {
      for (auto& [name, state] : status.adapters) state = AdapterState::NotReady;
    }
    if (on_done) timeline_.Deliver([status, on_done] { on_done(status); });
  });
}

// ---- full-screen ads ----

void AdsSimulation::LoadFullScreen(AdFormat format, const std::string& unit, MakeAd make,
                                   FullScreenCompletion completion) {
  ++loads_[static_cast<size_t>(format)];
  const LoadBehaviour behaviour = settings_.LoadFor(format, unit);
  ThrowIfAsked(behaviour);
  const NetworkCall call(engine_.App());
  std::shared_ptr<AdLoadFailure> failure = FailureFor(behaviour);
  // With NoFailureObject this is false and the failure is null, so the completion receives two
  // nulls.
  bool with_ad = behaviour.outcome == LoadBehaviour::Outcome::Fill ||
                 behaviour.outcome == LoadBehaviour::Outcome::AdAndFailure;
  const double latency = settings_.LatencyFor(format, unit);
  timeline_.After(latency, [this, unit, call, with_ad, failure = std::move(failure), make = std::move(make),
                            completion = std::move(completion)]() mutable {
    // A cut connection overrides the chosen outcome, even an ad and a failure at once.
    if (call.Cut()) {
      failure = NetworkFailure();
      with_ad = false;
    }
    std::shared_ptr<FullScreenAd> ad;
    if (with_ad) {
      // The number advances only when an ad is really made, and is padded to six digits: 7 gives
      // "sim-000007".
      ad = make(fmt::format("ResponseInfo(id sim-{:06}, adapter PrimaryNetworkAdapter, unit {})", ++responses_, unit));
    }
    if (!completion) return;
    timeline_.Deliver([ad, failure, completion] { completion(ad, failure); });
  });
}

// Checks run in a fixed order: destroyed, configured to throw, already used, another ad showing,
// configured to fail. Only an ad that passes them all takes showing_ and is marked used, so an ad
// whose show throws or fails for a configured reason can be tried again.
void AdsSimulation::Show(FullScreenAd& ad, std::function<void(const EarnedReward&)> on_reward) {
  if (ad.destroyed_) return;
  using Outcome = ShowBehaviour::Outcome;
  const ShowBehaviour behaviour = settings_.ShowFor(ad.format_, ad.unit_);
  // Throws only when the ad could otherwise be shown; a used ad, or one behind another ad, gets
  // the ordinary failure event instead.
  if (behaviour.outcome == Outcome::Throws && !ad.used_ && !showing_) {
    Event(fmt::format("{} ad show call failed", FormatName(ad.format_)));
    throw std::runtime_error(behaviour.message.empty() ? "the show call failed" : behaviour.message);
  }
  std::optional<AdShowFailure> failure;
  bool at_once = false;
  if (ad.used_) {
    failure = AdShowFailure{kCodeAlreadyUsed, "The ad has already been shown."};
  } else if (showing_) {
    failure = AdShowFailure{kCodeAnotherShowing, "Another full-screen ad is already showing."};
  } else if (behaviour.outcome != Outcome::Shows) {
    failure = AdShowFailure{kCodeShowFailed, behaviour.message};
    at_once = behaviour.outcome == Outcome::FailsAtOnce;
  }
  // Keeps the ad alive until the queued steps have run. The ad must be owned by a shared_ptr for
  // this to work.
  std::shared_ptr<FullScreenAd> self = ad.shared_from_this();
  if (failure) {
    auto report = [this, self, failure = *failure] {
      // Tested here and again in the delivery, because the ad may be destroyed between the two.
      if (self->destroyed_) return;
      Event(fmt::format("{} ad failed to show: {}", FormatName(self->format_),
                        failure.message.empty() ? "(no message)" : failure.message));
      timeline_.Deliver([self, failure] {
        if (!self->destroyed_) self->OnAdFullScreenContentFailed.Raise(failure);
      });
    };
    // At once: handed to the SDK's thread inside the show call, as an SDK that finds it
    // cannot show (no activity, an expired ad) answers; otherwise from the next event step.
    if (at_once) {
      report();
    } else {
      timeline_.After(0, report);
    }
    return;
  }
  ad.used_ = true;
  ad.showing_ = true;
  ad.rewarded_ = false;
  ad.on_reward_ = std::move(on_reward);
  // The screen is claimed now, before the cover appears, so a second Show in the same event step
  // already fails with "Another full-screen ad is already showing."
  showing_ = self;
  showing_since_ = timeline_.Now();
  const std::uint64_t serial = ++show_serial_;
  // On screen from the next event step: the cover, what it does to the application, then the
  // ad's opening events.
  timeline_.After(0, [this, self, serial] {
    // The ad may have been closed or destroyed before this step; then no cover goes up and the
    // application is left alone.
    if (showing_ != self || show_serial_ != serial) return;
    // From here on a non-empty cover_ also records that the application was taken away, which
    // FinishShow relies on.
    cover_ = fmt::format("the full-screen {} ad", FormatName(self->format_));
    engine_.Overlays().Show(cover_);
    Event(fmt::format("{} ad shown (unit {})", FormatName(self->format_), self->unit_));
    LoseApp();
    timeline_.Deliver([self] {
      // Asked again before each event, because a handler of the previous one may destroy the ad.
      if (self->destroyed_) return;
      self->OnAdFullScreenContentOpened.Raise();
      if (self->destroyed_) return;
      self->OnAdImpressionRecorded.Raise();
      if (self->destroyed_) return;
      // In micro-units: 12000 is 0.012 USD.
      self->OnAdPaid.Raise(AdPaidValue{12000, "USD"});
    });
  });
  // Read once per show: switching to manual later does not withdraw steps already queued.
  if (settings_.viewer.manual) return;
  const AdViewer& viewer = settings_.viewer;
  // Wraps a viewer step so that it does nothing once this show has ended, for instance when a
  // script closed the ad first.
  auto if_current = [this, self, serial](auto&& step) {
    return [this, self, serial, step] {
      if (showing_ == self && show_serial_ == serial) step();
    };
  };
  if (ad.format_ == AdFormat::Rewarded) {
    // Both delays count from the show call: by default the reward comes at 10 s and the close at
    // 11 s. If the close were set earlier than the reward, the reward step would find the show
    // over and be skipped.
    timeline_.After(viewer.rewarded_reward_after, if_current([this] { EarnReward(); }));
    timeline_.After(viewer.rewarded_close_after, if_current([this] { Close(); }));
  } else {
    const double close_after =
        ad.format_ == AdFormat::AppOpen ? viewer.app_open_close_after : viewer.interstitial_close_after;
    timeline_.After(close_after, if_current([this] { Close(); }));
  }
}

bool AdsSimulation::Close() {
  if (!showing_) return false;
  std::shared_ptr<FullScreenAd> ad = showing_;
  FinishShow(ad, true);
  return true;
}

bool AdsSimulation::Click() {
  if (!showing_) return false;
  std::shared_ptr<FullScreenAd> ad = showing_;
  Event(fmt::format("{} ad clicked", FormatName(ad->format_)));
  // A click raises its event and leaves the ad on screen.
  timeline_.Deliver([ad] {
    if (!ad->destroyed_) ad->OnAdClicked.Raise();
  });
  return true;
}

bool AdsSimulation::EarnReward() {
  // At most one reward per show: the automatic step and a script's call cannot both earn it.
  if (!showing_ || showing_->format_ != AdFormat::Rewarded || showing_->rewarded_) return false;
  std::shared_ptr<FullScreenAd> ad = showing_;
  ad->rewarded_ = true;
  const EarnedReward reward = settings_.reward;
  Event(fmt::format("rewarded ad: reward earned ({} {})", reward.type, reward.amount));
  // Copied out first, because FinishShow clears the ad's own callback and the delivery may run
  // after that.
  if (auto on_reward = ad->on_reward_) {
    // Earned on screen: handed over as it is earned, whatever becomes of the ad afterwards.
    timeline_.Deliver([on_reward, reward] { on_reward(reward); });
  }
  return true;
}

// The ad is taken by value because DestroyAd passes showing_ itself, which is reset below; a
// reference would turn null halfway. The state is cleared before the application is given back and
// the close is announced.
void AdsSimulation::FinishShow(std::shared_ptr<FullScreenAd> ad, bool raise_closed) {
  if (showing_ != ad) return;
  showing_.reset();
  ad->showing_ = false;
  ad->on_reward_ = nullptr;
  // Empty when the show ended before its opening step. The application never lost focus then, so
  // there is nothing to give back.
  if (!cover_.empty()) {
    engine_.Overlays().Hide(cover_);
    cover_.clear();
    RegainApp();
  }
  Event(fmt::format("{} ad closed", FormatName(ad->format_)));
  if (raise_closed) {
    timeline_.Deliver([ad] {
      if (!ad->destroyed_) ad->OnAdFullScreenContentClosed.Raise();
    });
  }
}

void AdsSimulation::DestroyAd(FullScreenAd& ad) {
  if (ad.destroyed_) return;
  // Set before FinishShow, so deliveries still queued for this ad see it and stay silent.
  ad.destroyed_ = true;
  // An ad destroyed on screen goes away without its events.
  if (showing_.get() == &ad) FinishShow(showing_, false);
}

// ---- what a full-screen ad does to the application ----

void AdsSimulation::LoseApp() {
  // Marks the posts below as caused by the ad, which is how OnSuspendPosted tells them from a real
  // trip to the background.
  applying_effect_ = true;
  switch (settings_.app_effect) {
    case AppEffect::None: break;
    case AppEffect::Focus: engine_.PostFocus(false); break;
    case AppEffect::Pause:
    case AppEffect::Background:
      engine_.PostFocus(false);
      engine_.PostSuspend(true);
      break;
  }
  applying_effect_ = false;
}

void AdsSimulation::RegainApp() {
  applying_effect_ = true;
  switch (settings_.app_effect) {
    case AppEffect::None: break;
    case AppEffect::Focus: engine_.PostFocus(true); break;
    case AppEffect::Pause:
    case AppEffect::Background:
      // The reverse of LoseApp: resume first, then focus.
      engine_.PostSuspend(false);
      engine_.PostFocus(true);
      break;
  }
  applying_effect_ = false;
}

void AdsSimulation::OnSuspendPosted(bool paused) {
  // Our own ad taking the screen is no trip to the background, unless the setting says so.
  if (applying_effect_ && settings_.app_effect != AppEffect::Background) return;
  const AppState state = paused ? AppState::Background : AppState::Foreground;
  switch (settings_.notifier) {
    case NotifierTiming::Off: return;
    case NotifierTiming::Before: Report(state, true); return;
    case NotifierTiming::After: Report(state, false); return;
    // A pause is reported late and a resume at once: `paused` true gives at_once false, so
    // background follows the pause and foreground precedes the resume.
    case NotifierTiming::Phone: Report(state, !paused); return;
  }
}

void AdsSimulation::Report(AppState state, bool at_once) {
  auto raise = [this, state] { app_state_changed_.Raise(state); };
  if (at_once) {
    // Before the application's own event: its handlers' posts precede the engine's.
    timeline_.Deliver(raise);
  } else {
    // Queued for the next event step, so the report is handed over only after the posts of the
    // current one.
    timeline_.After(0, [this, raise] { timeline_.Deliver(raise); });
  }
}

// Ends everything the old process had under way without telling its listeners. Pending steps go
// first, then the ad on screen is marked destroyed, so no closed event is raised and no focus or
// resume is posted.
void AdsSimulation::NewProcess() {
  timeline_.DropPending();
  if (showing_) {
    showing_->destroyed_ = true;
    showing_->showing_ = false;
    showing_->on_reward_ = nullptr;
    showing_.reset();
  }
  // Makes the serial held by steps of the earlier show out of date.
  ++show_serial_;
  if (!cover_.empty()) engine_.Overlays().Hide(cover_);
  cover_.clear();
  // Others may still hold these views; the mark turns later loads on them into no-ops and makes
  // them invisible.
  for (const auto& weak : banners_) {
    if (auto view = weak.lock()) view->destroyed_ = true;
  }
  banners_.clear();
}

// ---- banner views ----

std::shared_ptr<AdBannerView> AdsSimulation::CreateBanner(std::string unit, AdBannerSize size,
                                                          AdScreenCorner corner) {
  // weak_from_this needs the simulation itself to be owned by a shared_ptr; otherwise the view
  // gets an empty pointer and its calls do nothing.
  auto view = std::make_shared<AdBannerView>(std::move(unit), size, corner, weak_from_this());
  // Dead and destroyed views are swept out at each creation, so the list does not grow with views
  // that were simply let go.
  std::erase_if(banners_, [](const std::weak_ptr<AdBannerView>& w) {
    auto v = w.lock();
    return !v || v->destroyed_;
  });
  banners_.push_back(view);
  return view;
}

void AdsSimulation::LoadBanner(AdBannerView& view) {
  if (view.destroyed_) return;
  ++loads_[static_cast<size_t>(AdFormat::Banner)];
  const LoadBehaviour behaviour = settings_.LoadFor(AdFormat::Banner, view.unit_);
  ThrowIfAsked(behaviour);
  const NetworkCall call(engine_.App());
  std::shared_ptr<AdLoadFailure> failure = FailureFor(behaviour);
  // NoFailureObject ends up here and becomes a failure with an empty message. AdAndFailure already
  // has its failure, so for a banner it counts as failed.
  if (!failure && behaviour.outcome != LoadBehaviour::Outcome::Fill) {
    // A view reports every unsuccessful load through its failure event.
    failure = std::make_shared<AdLoadFailure>(AdLoadFailure{kCodeInternal, ""});
  }
  view.status_ = AdBannerView::Status::Loading;
  view.failure_.clear();
  // Marks the newest request. If request 4 is in flight and LoadAd starts request 5, the
  // completion of 4 finds 5 in the view and returns without changing it.
  const std::uint64_t request = view.request_ = ++requests_;
  // Weak, so a pending load does not keep alive a view its owner has dropped.
  std::weak_ptr<AdBannerView> weak = view.weak_from_this();
  timeline_.After(settings_.LatencyFor(AdFormat::Banner, view.unit_), [this, weak, request, call,
                                                                       failure]() mutable {
    std::shared_ptr<AdBannerView> v = weak.lock();
    if (!v || v->destroyed_ || v->request_ != request) return;
    if (call.Cut()) failure = NetworkFailure();
    if (failure) {
      v->status_ = AdBannerView::Status::Failed;
      v->failure_ = failure->message;
      Event(fmt::format("banner {} {} failed to load: {}", CornerName(v->corner_), SizeName(v->size_),
                        failure->message.empty() ? "(no message)" : failure->message));
      timeline_.Deliver([v, failure] {
        if (!v->destroyed_) v->OnBannerAdLoadFailed.Raise(*failure);
      });
      return;
    }
    // A hidden view loads as well and raises the loaded event; a later Show makes it visible
    // without a new request.
    v->status_ = AdBannerView::Status::Loaded;
    Event(fmt::format("banner {} {} loaded (unit {}){}", CornerName(v->corner_), SizeName(v->size_), v->unit_,
                      v->shown_ ? "" : ", hidden"));
    timeline_.Deliver([v] {
      if (!v->destroyed_) v->OnBannerAdLoaded.Raise();
    });
  });
}

void AdsSimulation::DestroyBanner(AdBannerView& view) {
  // The mark silences a load in flight and deliveries still queued; the removal below also sweeps
  // out views that have expired.
  view.destroyed_ = true;
  std::erase_if(banners_, [&](const std::weak_ptr<AdBannerView>& w) {
    auto v = w.lock();
    return !v || v.get() == &view;
  });
}

// The live views in order of creation, loaded or not; the caller shares ownership while it holds
// the result.
std::vector<std::shared_ptr<const AdBannerView>> AdsSimulation::Banners() const {
  std::vector<std::shared_ptr<const AdBannerView>> live;
  for (const auto& weak : banners_) {
    if (auto v = weak.lock(); v && !v->destroyed_) live.push_back(v);
  }
  return live;
}

}  // namespace platform
