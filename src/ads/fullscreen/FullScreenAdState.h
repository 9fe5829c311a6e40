#pragma once
// The one full-screen state of the whole ads layer: which of our full-screen ads (interstitial,
// rewarded, app-open) is on screen, and whether the application is still on its way back from
// one. Every full-screen controller reports its shows here and asks before it shows, so two of
// our ads never cover the screen at once, and the return from one of them (the resume and the
// foreground report that its close brings, in whatever order the platform delivers them) is
// never taken for the user coming back to the application.
//
// The return from an ad lasts kReturnSettleSeconds of unscaled time after it ends: the close
// event and the application's resume are delivered by different parties, and this is how long
// the later of the two may trail the earlier. Main thread only.

#include "platform/ads/FullScreenAd.h"

#include <memory>

namespace ads {

class FullScreenAdState {
 public:
  static constexpr double kReturnSettleSeconds = 1.0;

  // `ad` has been handed to the SDK to show (nothing while another is on screen).
  static void Began(const platform::FullScreenAd& ad);
  // `ad` closed, failed to show, or is being destroyed; nothing when it is not the one showing.
  static void Ended(const platform::FullScreenAd& ad);
  // The show call of `ad` failed inside the call: it never took the screen, so there is no
  // return from it to wait for.
  static void Withdrawn(const platform::FullScreenAd& ad);

  // `ad` is the one on screen.
  static bool IsShowing(const platform::FullScreenAd& ad);
  // One of our full-screen ads is on screen.
  static bool AnyShowing();
  // One is on screen, or one ended less than kReturnSettleSeconds ago: no other may show now.
  static bool Busy();

  // Back to the start state (a new process).
  static void Reset();

 private:
  static std::weak_ptr<const platform::FullScreenAd> showing_;
  static bool ended_once_;
  static double ended_at_;  // unscaled engine time of the last end
};

}  // namespace ads
