#pragma once
// The full-screen ad a controller holds, shared by the interstitial, rewarded and app-open
// controllers: the ad itself, whether it is on screen, and the hand-over of its events to
// the main thread.
//
// An ad on screen stays held until its close or its failed show: releasing it then would
// take it off the screen and lose its close (and a rewarded ad's reward), so a controller
// refuses loads and shows while Showing(). An event reaches the controller only while the
// ad that raised it is still the one held, so a late event of a replaced ad cannot release
// its successor; events for a destroyed controller are dropped.
//
// Its shows are reported to the layer's one full-screen state (FullScreenAdState), from the
// show to the release that follows the close or the failed show, so the app-open controller
// never shows over, or on the return from, an interstitial or rewarded ad.

#include "ads/fullscreen/FullScreenAdState.h"
#include "ads/gate/MainThreadTarget.h"
#include "platform/ads/SdkEvent.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace ads {

template <typename Ad>
class HeldFullScreenAd {
 public:
  Ad* Get() const { return ad_.get(); }
  explicit operator bool() const { return ad_ != nullptr; }
  bool Showing() const { return showing_; }
  // The number of the show under way (or of the last one); each show has its own.
  std::uint64_t ShowNumber() const { return shows_; }

  bool Holds(const Ad* ad) const { return ad && ad == ad_.get(); }

  void Hold(std::shared_ptr<Ad> ad) {
    ad_ = std::move(ad);
    showing_ = false;
  }
  // The held ad is asked to show; returns the show's number.
  std::uint64_t BeginShow() {
    showing_ = true;
    if (ad_) FullScreenAdState::Began(*ad_);
    return ++shows_;
  }
  // Destroys the held ad through the SDK and forgets it. Destroy may throw: then the ad is
  // still held.
  void Release() {
    if (!ad_) return;
    FullScreenAdState::Ended(*ad_);
    ad_->Destroy();
    ad_.reset();
    showing_ = false;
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

 private:
  std::shared_ptr<Ad> ad_;
  bool showing_ = false;
  std::uint64_t shows_ = 0;
};

}  // namespace ads
