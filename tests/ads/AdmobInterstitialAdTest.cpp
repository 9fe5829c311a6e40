/*
 * Checks the interstitial controller's load, show and reload cycle against a simulated ad SDK.
 * Each test loads a scene with a controller, moves time on with Seconds, and then reads the log,
 * the SDK's load count and the controller's own state. The times are part of the checks: they sit
 * just before or after a load completes or a delay of 5 or 30 seconds runs out. Load counts are
 * cumulative within a test, so each expected number includes the loads made before it.
 */
#include "AdControllersFixture.h"
#include "ads/fullscreen/AdmobInterstitialAd.h"
#include "engine/scene/FindInScene.h"

#include <gtest/gtest.h>

namespace ads {
namespace {

using platform::AdFormat;

// Adds a scene with one tagged controller to the ads fixture. Flags and SDK settings that should
// affect the first load must be set before LoadSceneWithController, because that call also runs
// the first frame.
class InterstitialTest : public testing::AdControllersFixture {
 protected:
  // A scene carrying a tagged interstitial controller, as every scene of the game does.
  void LoadSceneWithController(const std::string& name) {
    Load(name, [](engine::Scene& scene) {
      engine::SceneObject& object = scene.CreateObject("AdmobInterstitialAd");
      object.SetTag(AdmobInterstitialAd::kTag);
      // An editor id is set beside the fixture's remote one so that a test can tell which was
      // chosen; the first test expects the remote id.
      object.AddComponent<AdmobInterstitialAd>().Android_ID = "editor/interstitial";
    });
    // Runs the frame in which the controller makes its first load, if the gate holds.
    engine.Step();
  }
  AdmobInterstitialAd* Controller() { return engine::FindInScene::First<AdmobInterstitialAd>(); }
};

TEST_F(InterstitialTest, LoadsAtItsFirstFrameWhenTheGateHoldsAndShowsOnRequest) {
  LoadSceneWithController("A");
  AdmobInterstitialAd* ad = Controller();
  ASSERT_TRUE(ad);
  EXPECT_EQ(ad->AdUnitId(), "remote/interstitial");
  EXPECT_EQ(Loads(AdFormat::Interstitial), 1);
  // Long enough for the simulated load to complete; the count above was already 1 because it
  // counts requests, not filled ads.
  Seconds(1.6);
  EXPECT_TRUE(log.Contains("Interstitial ad loaded with response: "));
  EXPECT_TRUE(log.Contains("Interstitial ad event handlers registered successfully"));
  ad->ShowAd();
  Seconds(0.1);
  EXPECT_TRUE(ads.OnScreen());
  // The ad holds the application paused: its events reach the game when it comes back.
  EXPECT_FALSE(log.Contains("Interstitial ad full screen content opened."));

  ads.Close();
  Seconds(0.1);
  // These lines appear only now, although the ad opened before the close: the callbacks were held
  // back while the application was paused.
  EXPECT_TRUE(log.Contains("Interstitial ad full screen content opened."));
  EXPECT_TRUE(log.Contains("Interstitial ad paid: 12000 USD"));
  EXPECT_TRUE(log.Contains("Interstitial ad full screen content closed."));
  EXPECT_TRUE(log.Contains("Interstitial ad cleaned up successfully"));
  EXPECT_EQ(Loads(AdFormat::Interstitial), 2) << "a close reloads at once";
}

TEST_F(InterstitialTest, WithoutTheGateAtItsFirstFrameTheFirstLoadComesFromAShowRequest) {
  Ads_SDK_Manage::isAdsInitialize = false;
  LoadSceneWithController("A");
  EXPECT_EQ(Loads(AdFormat::Interstitial), 0);
  Ads_SDK_Manage::isAdsInitialize = true;
  // Five idle seconds show that the controller does not poll the gate. The load has to come from
  // the request below.
  Seconds(5);
  EXPECT_EQ(Loads(AdFormat::Interstitial), 0) << "nothing reacts when the gate opens";

  Controller()->ShowAd();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Interstitial ad is null, loading new ad."));
  EXPECT_EQ(Loads(AdFormat::Interstitial), 1);
  // The first request's load is still running, so this one is skipped and the count stays at 1.
  Controller()->ShowAd();
  EXPECT_TRUE(log.Contains("Interstitial ad is already loading, skipping new request"));
  EXPECT_EQ(Loads(AdFormat::Interstitial), 1);
  // Gives the load time to finish, so an ad that was going to show itself on arrival would be on
  // screen by now.
  Seconds(2);
  EXPECT_FALSE(ads.Showing()) << "a show request never waits for its load";
}

TEST_F(InterstitialTest, AnAdOnScreenIsNeitherReleasedNorShownAgainUntilItCloses) {
  LoadSceneWithController("A");
  Seconds(2);
  AdmobInterstitialAd* ad = Controller();
  ad->ShowAd();
  Seconds(0.1);
  ASSERT_TRUE(ads.OnScreen());
  // A second call site, and a resume, while the ad shows.
  ad->ShowAd();
  ad->LoadInterstitialAd();
  // A suspend and resume pair imitates what the game goes through around a full-screen ad. The
  // resume must not release the ad or load another.
  engine.PostSuspend(true);
  engine.PostSuspend(false);
  Seconds(0.1);
  EXPECT_TRUE(ads.OnScreen()) << "the ad on screen stays";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Interstitial ad is already showing."));
  // Neither the second show, the direct load call nor the resume reached the SDK; the second load
  // comes only from the close.
  EXPECT_EQ(Loads(AdFormat::Interstitial), 1);
  ads.Close();
  Seconds(0.1);
  EXPECT_TRUE(log.Contains("Interstitial ad full screen content closed."));
  EXPECT_EQ(Loads(AdFormat::Interstitial), 2);
}

// The final 7 loads are the first one, three from show requests and three retries. A retry is
// timed from a failure, not from the load before it, so retries lie 30 s plus one load time apart,
// and the 97 s total leaves room for that.
TEST_F(InterstitialTest, ANeverFillingUnitRetriesEvery30SecondsWithOneRetryPending) {
  NoFill("interstitial");
  LoadSceneWithController("A");
  Seconds(2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Interstitial ad failed to load with error: No fill."));
  EXPECT_EQ(Loads(AdFormat::Interstitial), 1);
  // Show requests between the retries load too; their failures add no second retry chain.
  for (int i = 0; i < 3; ++i) {
    Controller()->ShowAd();
    Seconds(5);
  }
  // About 17 s in: one load from the first frame and three from the show requests, with the 30 s
  // retry still to come.
  EXPECT_EQ(Loads(AdFormat::Interstitial), 4);
  Seconds(15);  // 32 s: the first retry
  EXPECT_EQ(Loads(AdFormat::Interstitial), 5);
  Seconds(65);  // 97 s: two more, one every 30 s
  EXPECT_EQ(Loads(AdFormat::Interstitial), 7);
}

TEST_F(InterstitialTest, AFailedShowReloadsFiveSecondsLater) {
  ads.Settings().SetShow(platform::AdTarget::Parse("interstitial"), {platform::ShowBehaviour::Outcome::Fails, ""});
  LoadSceneWithController("A");
  Seconds(2);
  Controller()->ShowAd();
  Seconds(0.1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "Interstitial ad failed to open full screen content with error: Unknown error"));
  // The failed ad is let go at once, well before its replacement is requested.
  EXPECT_FALSE(Controller()->HoldsAd());
  // Brings the time since the show request to 4.9 s, just short of the delay; the next 0.2 s makes
  // it 5.1 s and crosses it.
  Seconds(4.8);
  EXPECT_EQ(Loads(AdFormat::Interstitial), 1);
  Seconds(0.2);
  EXPECT_EQ(Loads(AdFormat::Interstitial), 2);
}

// A show call that fails inside the call (it throws, or the SDK reports before it returns that
// it cannot show) leaves nothing marked on screen: the next request shows a new ad.
TEST_F(InterstitialTest, AShowThatFailsInsideTheCallLetsGoAndTheNextRequestShowsANewAd) {
  using Outcome = platform::ShowBehaviour::Outcome;
  LoadSceneWithController("A");
  Seconds(2);
  // One controller goes through both failures in turn, so the second pass also proves that the
  // first left nothing behind.
  for (const auto& [outcome, logged] :
       {std::pair{Outcome::Throws, "Error showing interstitial ad: No activity"},
        std::pair{Outcome::FailsAtOnce, "Interstitial ad failed to open full screen content with error: No activity"}}) {
    SCOPED_TRACE(logged);
    ads.Settings().SetShow(platform::AdTarget::Parse("interstitial"), {outcome, "No activity"});
    // The count is taken afresh in each pass because it keeps growing: the first pass goes from 1
    // to 2, the close then makes it 3, and the second pass goes from 3 to 4.
    const int loads = Loads(AdFormat::Interstitial);
    Controller()->ShowAd();
    Seconds(0.1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, logged));
    EXPECT_FALSE(Controller()->IsShowing());
    Seconds(5);
    EXPECT_EQ(Loads(AdFormat::Interstitial), loads + 1) << "a new ad is loaded (at once, or 5 s later)";
    // Restores working shows before the next request, and the wait that follows lets the
    // replacement ad finish loading.
    ads.Settings().SetShow(platform::AdTarget::Parse("interstitial"), {});
    Seconds(2);
    // With the log emptied, an "already showing" line could come only from the request below.
    log.Clear();
    Controller()->ShowAd();
    Seconds(0.1);
    EXPECT_TRUE(ads.OnScreen());
    EXPECT_FALSE(log.Contains("Interstitial ad is already showing."));
    ads.Close();
    // Lets the load started by the close finish, so the next pass begins with an ad in hand.
    Seconds(2);
  }
}

// A failed show's 5 s reload and a failed load's 30 s retry: one of them is pending, the sooner.
TEST_F(InterstitialTest, OneReloadIsPendingAtATimeAndTheSoonerWins) {
  LoadSceneWithController("A");
  Seconds(2);
  ads.Settings().SetShow(platform::AdTarget::Parse("interstitial"), {platform::ShowBehaviour::Outcome::Fails, ""});
  Controller()->ShowAd();  // fails: the 5 s reload
  Seconds(0.1);
  NoFill("interstitial");
  Controller()->ShowAd();  // loads; its failure would retry in 30 s
  Seconds(2);
  // At about 4.1 s the count is the first load plus the one from the second request. That load has
  // failed, but the reload due at about 7 s stays in place.
  EXPECT_EQ(Loads(AdFormat::Interstitial), 2);
  Seconds(3);  // 5 s after the failed show
  EXPECT_EQ(Loads(AdFormat::Interstitial), 3);
  // Reaches about 36 s. The second request's load failed before 4.1 s, so a surviving 30 s retry
  // would have fired by now and made the count 4.
  Seconds(29);
  EXPECT_EQ(Loads(AdFormat::Interstitial), 3) << "the later retry was dropped";
  Seconds(3);
  EXPECT_EQ(Loads(AdFormat::Interstitial), 4) << "30 s after the 5 s reload failed";
}

TEST_F(InterstitialTest, TheCopyALaterSceneBringsDestroysItselfAndDoesNothing) {
  LoadSceneWithController("A");
  AdmobInterstitialAd* first = Controller();
  log.Clear();
  LoadSceneWithController("B");
  // The first controller outlives the change of scene, so the pointer taken in scene A can still
  // be compared here.
  EXPECT_EQ(Controller(), first) << "FindInScene finds the first controller";
  EXPECT_TRUE(log.Contains("Using remote Interstitial Ad Unit ID (Android)")) << "the copy chose its id";
  // Gives the copy time to be destroyed and, had it been going to load, to do so.
  Seconds(1);
  EXPECT_EQ(engine::FindInScene::AllWithTag(AdmobInterstitialAd::kTag).size(), 1u);
  EXPECT_EQ(Loads(AdFormat::Interstitial), 1) << "the copy never loaded";
  // The active scene holds no controller: the copy is gone, and the survivor does not belong to
  // scene B.
  EXPECT_EQ(engine.ActiveScene()->FindPath("AdmobInterstitialAd"), nullptr);
}

TEST_F(InterstitialTest, LoadFailuresWithoutAMessageAndFailingRequestsAreLogged) {
  ads.Settings().SetLoad(platform::AdTarget::Parse("interstitial"),
                         {platform::LoadBehaviour::Outcome::NoFailureObject, {}});
  LoadSceneWithController("A");
  Seconds(2);
  EXPECT_TRUE(log.Contains("Interstitial ad failed to load with error: Unknown error"));
  ads.Settings().SetLoad(platform::AdTarget::Parse("interstitial"),
                         {platform::LoadBehaviour::Outcome::ThrowsJava, "bridge down"});
  Controller()->ShowAd();
  EXPECT_TRUE(log.Contains("Android Java Exception loading interstitial ad: bridge down"));
  // The exception is handled inside the call, so no time has to pass before this check. A loading
  // flag left set would make later requests be skipped as already loading.
  EXPECT_FALSE(Controller()->IsAdLoading());
}

}  // namespace
}  // namespace ads
