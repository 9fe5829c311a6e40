#pragma once
// The one full-screen ad slot of a controller (interstitial, rewarded, app-open): the ad it
// holds, whether that ad is on screen, and the hand-over of the ad's load completion and
// events to the main thread.
//
// On screen means from the show call until the ad's close or failed show, as the ads layer's
// one full-screen state (FullScreenAdState) records it; a show call that fails inside the call
// is rolled back at once. An ad on screen stays held until then: releasing it earlier would
// take it off the screen and lose its close (and a rewarded ad's reward), so a controller
// refuses loads and shows while Showing().
//
// Callbacks: a load that completes after its controller is gone frees its ad; an event
// reaches the controller only while the ad that raised it is still the one held, so a late
// event of a replaced ad cannot release its successor; events for a destroyed controller are
// dropped.

#include "ads/common/Guarded.h"
#include "ads/common/MainThreadTarget.h"
#include "ads/fullscreen/FullScreenAdState.h"
#include "engine/log/Log.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/SdkEvent.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace ads {

template <typename Ad>
class HeldFullScreenAd {
 public:
  Ad* Get() const { return ad_.get(); }
  const std::shared_ptr<Ad>& Shared() const { return ad_; }
  explicit operator bool() const { return ad_ != nullptr; }
  bool Showing() const { return ad_ && FullScreenAdState::IsShowing(*ad_); }
  // The number of the show under way (or of the last one); each show has its own.
  std::uint64_t ShowNumber() const { return shows_; }
  bool Holds(const Ad* ad) const { return ad && ad == ad_.get(); }

  // The handlers are registered on the held ad; every release clears it.
  bool HandlersRegistered() const { return handlers_registered_; }
  void SetHandlersRegistered() { handlers_registered_ = true; }

  void Hold(std::shared_ptr<Ad> ad) {
    ad_ = std::move(ad);
    handlers_registered_ = false;
  }

  // Shows the held ad by `show(ad)`, marked on screen before the call (the SDK may report on
  // it at once). When the call throws, the mark is rolled back and the failure goes on to
  // the caller. ShowNumber() is this show's inside the call.
  template <typename ShowCall>
  void Show(ShowCall&& show) {
    ++shows_;
    FullScreenAdState::Began(*ad_);
    try {
      show(*ad_);
    } catch (...) {
      FullScreenAdState::Withdrawn(*ad_);
      throw;
    }
  }

  // Destroys the held ad through the SDK and forgets it, logging `released`; with none held,
  // nothing. A failure is logged after `error_context` and leaves the ad held.
  void Release(std::string_view released, std::string_view error_context) {
    if (!ad_) return;
    try {
      FullScreenAdState::Ended(*ad_);
      ad_->Destroy();
      ad_.reset();
      handlers_registered_ = false;
      engine::Log::Info("{}", released);
    } catch (const std::exception& e) {
      engine::Log::Error("{}{}", error_context, e.what());
    }
  }

  // The completion to hand to the SDK's load for `owner`: runs `loaded(owner, ad, failure)` on
  // the main thread; a load that completes after `owner` is gone frees its ad there.
  template <typename Owner, typename Loaded>
  static auto LoadCompletion(Owner& owner, Loaded loaded) {
    return [target = MainThreadTarget<Owner>(owner), loaded](std::shared_ptr<Ad> ad,
                                                             std::shared_ptr<platform::AdLoadFailure> failure) {
      target.Post([ad, failure, loaded](Owner& o) { loaded(o, ad, failure); },
                  [ad] {
                    if (ad) ad->Destroy();
                  });
    };
  }

  // Subscribes to an event of the held ad: each raise runs `handler(owner, args...)` on the
  // main thread, if `owner` still lives and still holds this ad in its member `slot` then.
  template <typename Owner, typename... Args, typename H>
  void Forward(Owner& owner, HeldFullScreenAd Owner::*slot, platform::SdkEvent<Args...>& event, H handler) {
    event.Add([target = MainThreadTarget<Owner>(owner), slot, handler, ad = std::weak_ptr<Ad>(ad_)](Args... args) {
      target.Post([slot, handler, ad, args...](Owner& o) {
        const std::shared_ptr<Ad> raised = ad.lock();
        if ((o.*slot).Holds(raised.get())) handler(o, args...);
      });
    });
  }

  // The events a rewarded or app-open ad only logs, in the order they are registered: paid,
  // impression recorded, clicked, opened. `name` begins each line ("Rewarded ad paid 12000 USD").
  template <typename Owner>
  void ForwardLoggedEvents(Owner& owner, HeldFullScreenAd Owner::*slot, std::string_view name) {
    Ad& ad = *ad_;
    const std::string n(name);
    Forward(owner, slot, ad.OnAdPaid, [n](Owner&, const platform::AdPaidValue& paid) {
      Guarded("Error in OnAdPaid: ", [&] { engine::Log::Info("{} paid {} {}", n, paid.value, paid.currency_code); });
    });
    Forward(owner, slot, ad.OnAdImpressionRecorded, [n](Owner&) {
      Guarded("Error in OnAdImpressionRecorded: ", [&] { engine::Log::Info("{} recorded an impression.", n); });
    });
    Forward(owner, slot, ad.OnAdClicked, [n](Owner&) {
      Guarded("Error in OnAdClicked: ", [&] { engine::Log::Info("{} was clicked.", n); });
    });
    Forward(owner, slot, ad.OnAdFullScreenContentOpened, [n](Owner&) {
      Guarded("Error in OnAdFullScreenContentOpened: ",
              [&] { engine::Log::Info("{} full screen content opened.", n); });
    });
  }

 private:
  std::shared_ptr<Ad> ad_;
  bool handlers_registered_ = false;
  std::uint64_t shows_ = 0;
};

}  // namespace ads
