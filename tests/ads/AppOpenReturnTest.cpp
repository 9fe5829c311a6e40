// The return to the foreground: the notifier's report, the controller's resume and the
// trigger's resume in each order the platform may deliver them, and the full-screen ads of
// our own that take the application away.

#include "AppOpenFixture.h"
#include "ads/fullscreen/AdmobInterstitialAd.h"
#include "ads/fullscreen/FullScreenAdState.h"
#include "engine/scene/FindInScene.h"
#include "engine/core/Engine.h"
#include "platform/ads/FullScreenAd.h"

#include <gtest/gtest.h>

#include <memory>

namespace ads {
namespace {

using platform::AppEffect;
using platform::NotifierTiming;

class AppOpenReturnTest : public testing::AppOpenFixture {};

constexpr NotifierTiming kTimings[] = {NotifierTiming::Phone, NotifierTiming::Before, NotifierTiming::After};

TEST_F(AppOpenReturnTest, OneReturnShowsTheReadyAdOnceWhateverTheOrderOfItsReports) {
  for (NotifierTiming timing : kTimings) {
    SCOPED_TRACE(static_cast<int>(timing));
    log.Clear();
    device.Ads().Settings().notifier = timing;
    LoadScene("Scene" + std::to_string(static_cast<int>(timing)));
    Seconds(1.5);
    // Long enough a trip for the trigger's reload to complete while away.
    TripToBackground(3);
    Seconds(0.5);
    EXPECT_TRUE(log.Contains("App State changed to: Background"));
    EXPECT_TRUE(log.Contains("App State changed to: Foreground"));
    EXPECT_EQ(AppOpenShows(), 1);
    EXPECT_TRUE(AppOpenOnScreen()) << "the second request of the return leaves the ad on screen";
    // Its own pause and resume bring neither a load over it nor a second show.
    Seconds(5);
    EXPECT_EQ(AppOpenShows(), 1);
    EXPECT_TRUE(log.Contains("App open ad full screen content closed."));
    EXPECT_FALSE(log.Contains("failed to open full screen content"));
    Seconds(1.5);
    EXPECT_TRUE(Controller().IsAdAvailable()) << "reloaded after the close";
    engine::Destroy(Controller().Owner());
    Seconds(0.1);
  }
}

TEST_F(AppOpenReturnTest, WithoutAnAdTheReturnLoadsOne) {
  device.Ads().Settings().SetLoad(platform::AdTarget::Parse("app-open"), {platform::LoadBehaviour::Outcome::NoFill, ""});
  LoadScene();
  Seconds(1.5);
  device.Ads().Settings().SetLoad(platform::AdTarget::Parse("app-open"), {});
  log.Clear();
  // Offline while away: the trigger's background load is skipped, the resume loads.
  Offline();
  engine.PostSuspend(true);
  Seconds(1);
  Online();
  engine.PostSuspend(false);
  Seconds(0.1);
  EXPECT_EQ(AppOpenShows(), 0);
  EXPECT_EQ(LinesWith("Loading the app open ad..."), 1);
  Seconds(1.5);
  EXPECT_TRUE(Controller().IsAdAvailable());
}

TEST_F(AppOpenReturnTest, ASlowReloadAfterATripLeavesNothingToShowAndFindsTheLoadInFlight) {
  LoadScene();
  Seconds(1.5);
  ASSERT_TRUE(Controller().IsAdAvailable());
  device.Ads().Settings().SetLatency(platform::AdTarget::Parse("app-open"), 10);
  log.Clear();
  TripToBackground(1);
  Seconds(0.2);
  EXPECT_TRUE(log.Contains("App open ad cleaned up successfully")) << "the trip destroys the ready ad";
  const auto& entries = log.Entries();
  int null_at = -1;
  int loading_after = -1;
  for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
    if (entries[i].message == "App open ad is null, loading new ad.") null_at = i;
    if (null_at >= 0 && i > null_at && entries[i].message == "App open ad is already loading") loading_after = i;
  }
  EXPECT_GE(null_at, 0);
  EXPECT_GT(loading_after, null_at);
  EXPECT_EQ(AppOpenShows(), 0);
}

TEST_F(AppOpenReturnTest, AnExpiredAdIsNotShownAndTheResumeReplacesIt) {
  LoadScene("Game", {.controller = true, .trigger = false});
  Seconds(1.5);
  device.Clock().Advance(4 * 3600);
  log.Clear();
  TripToBackground(1);
  Seconds(0.2);
  EXPECT_EQ(AppOpenShows(), 0);
  EXPECT_TRUE(log.Contains("App open ad cleaned up successfully"));
  Seconds(1.5);
  EXPECT_TRUE(Controller().IsAdAvailable());
}

TEST_F(AppOpenReturnTest, AnInterstitialThatTakesTheAppAwayIsNeverFollowedByAnAppOpenAdOnItsClose) {
  for (AppEffect effect : {AppEffect::Focus, AppEffect::Pause, AppEffect::Background}) {
    for (NotifierTiming timing : kTimings) {
      SCOPED_TRACE(::testing::Message() << "effect " << static_cast<int>(effect) << " timing " << static_cast<int>(timing));
      log.Clear();
      device.Ads().Settings().app_effect = effect;
      device.Ads().Settings().notifier = timing;
      LoadScene("Scene" + std::to_string(static_cast<int>(effect) * 10 + static_cast<int>(timing)));
      // Our own interstitial controller, as the scenes carry it: it loads at its first frame.
      Nimbus_Remote_Data::AndroidInterstitialControl = true;
      engine.ActiveScene()->CreateObject("Interstitial").AddComponent<AdmobInterstitialAd>().Android_ID =
          "our-interstitial";
      Seconds(2);
      AdmobInterstitialAd* interstitial = engine::FindInScene::First<AdmobInterstitialAd>();
      ASSERT_NE(interstitial, nullptr);
      ASSERT_TRUE(interstitial->IsAdReady());
      ASSERT_TRUE(Controller().IsAdAvailable() || Controller().IsLoadingAd());
      interstitial->ShowAd();
      Seconds(8);  // shown, closed after 5 s, and the application back
      EXPECT_EQ(AppOpenShows(), 0);
      EXPECT_FALSE(log.Contains("failed to open full screen content"));
      // A trip of the user's own afterwards shows the app-open ad as usual.
      Seconds(2);
      TripToBackground(3);
      Seconds(0.5);
      EXPECT_EQ(AppOpenShows(), 1);
      engine::Destroy(Controller().Owner());
      engine::Destroy(interstitial->Owner());
      Seconds(6);
    }
  }
}

// The game's own call (a transition's interstitial) while an app-open ad is on screen: the
// interstitial waits, loaded, instead of being refused by the SDK.
TEST_F(AppOpenReturnTest, AnInterstitialIsNotShownOverAnAppOpenAd) {
  LoadScene("Game");
  Nimbus_Remote_Data::AndroidInterstitialControl = true;
  engine.ActiveScene()->CreateObject("Interstitial").AddComponent<AdmobInterstitialAd>().Android_ID = "our-interstitial";
  Seconds(2);
  AdmobInterstitialAd* interstitial = engine::FindInScene::First<AdmobInterstitialAd>();
  ASSERT_NE(interstitial, nullptr);
  ASSERT_TRUE(interstitial->IsAdReady());
  TripToBackground(3);
  Seconds(0.5);
  ASSERT_TRUE(AppOpenOnScreen());
  interstitial->ShowAd();
  Seconds(0.1);
  EXPECT_TRUE(log.Contains("Interstitial ad not shown: another full-screen ad is on screen"));
  EXPECT_FALSE(log.Contains("failed to open full screen content"));
  EXPECT_TRUE(interstitial->IsAdReady()) << "kept for the next call";
}

}  // namespace
}  // namespace ads
