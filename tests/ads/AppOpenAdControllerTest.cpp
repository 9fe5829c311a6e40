/*
 * Follows the app-open controller through its life: choosing a unit id, loading, expiry, showing,
 * retrying after failures and being destroyed. The fixture starts with ads allowed and a remote
 * id, so a test that wants other conditions must set them before LoadScene, because the controller
 * loads at its first frame. Simulated outcomes and latencies then steer the SDK, and log lines are
 * counted to tell one load or show from the next. The controller survives scene loads, so loops
 * that need a fresh one destroy the old one first.
 */
#include "AppOpenFixture.h"
#include "ads/fullscreen/FullScreenAdState.h"
#include "platform/device/DeviceClock.h"

#include <gtest/gtest.h>

#include <chrono>

namespace ads {
namespace {

using platform::LoadBehaviour;
using Outcome = platform::LoadBehaviour::Outcome;

class AppOpenAdControllerTest : public testing::AppOpenFixture {
 protected:
  // Seconds of device time from now until the held ad expires.
  double SecondsToExpiry() {
    // Dereferences the expiry unchecked, so call it only while the controller holds an ad.
    return std::chrono::duration<double>(*Controller().ExpireTime() - platform::DeviceClock::Now()).count();
  }
};

TEST_F(AppOpenAdControllerTest, LoadsAtItsFirstFrameAndCountsTheAdForFourHoursOfDeviceTime) {
  LoadScene();
  EXPECT_TRUE(log.Contains("Using remote App Open Ad Unit ID (Android)"));
  EXPECT_TRUE(log.Contains("App state listener setup completed"));
  EXPECT_EQ(Controller().AdUnitId(), "remote-app-open");
  Seconds(1.5);
  EXPECT_TRUE(log.Contains("Loading the app open ad..."));
  EXPECT_TRUE(log.Contains("App open ad loaded with response: "));
  EXPECT_TRUE(log.Contains("App open ad event handlers registered successfully"));
  ASSERT_TRUE(Controller().IsAdAvailable());
  // Accepts 14398.9 s to 14400.1 s. Counted from the request at the first frame, about 14398.5 s
  // would be left and the check would fail, so the four hours have to run from the load's
  // completion.
  EXPECT_NEAR(SecondsToExpiry(), 4 * 3600 - 0.5, 0.6);

  // A moment before the expiry it still counts; exactly at it, it does not.
  device.Clock().Advance(SecondsToExpiry() - 0.001);
  EXPECT_TRUE(Controller().IsAdAvailable());
  // Only the device clock moves here and no frame is stepped, so availability has to be worked out
  // from the clock at the time of the call.
  device.Clock().Advance(0.001);
  EXPECT_FALSE(Controller().IsAdAvailable());
  EXPECT_TRUE(Controller().HoldsAd()) << "expiry alone releases nothing";
}

TEST_F(AppOpenAdControllerTest, TheFirstControllerPersistsAndALaterOneDestroysItself) {
  LoadScene("First");
  // Kept to compare identity later: Controller() follows the static instance and would also return
  // a replacement.
  AppOpenAdController* first = &Controller();
  Seconds(1.5);
  LoadScene("Second");
  Seconds(0.5);
  EXPECT_EQ(AppOpenAdController::Instance.Get(), first);
  EXPECT_TRUE(first->IsAdAvailable()) << "the scene load leaves the persistent controller and its ad";
  EXPECT_EQ(LinesWith("Loading the app open ad..."), 1);
  EXPECT_EQ(LinesWith("AppOpenAdController destroyed and cleaned up"), 1) << "the duplicate";
}

// A scene loaded while the application is away brings a duplicate that is still there, on its
// way out, when the application comes back: it must not take the resume for its own.
TEST_F(AppOpenAdControllerTest, ADuplicateOnItsWayOutIgnoresTheResume) {
  LoadScene("First");
  Seconds(1.5);
  engine.PostSuspend(true);
  Seconds(0.5);
  LoadScene("Second");
  engine.PostSuspend(false);
  Seconds(0.5);
  // The first controller has its remote id, so this line could only come from a duplicate trying a
  // load of its own.
  EXPECT_EQ(LinesWith("Invalid App Open Ad Unit ID"), 0);
  EXPECT_EQ(LinesWith("AppOpenAdController destroyed and cleaned up"), 1) << "the duplicate";
}

TEST_F(AppOpenAdControllerTest, WithoutARemoteIdTheControllerUsesItsEditorIdAndTheTriggerStandsStill) {
  // Cleared before the scene loads, because the controller picks its id as it starts.
  R::Android_Admob_AppOpen_ID.clear();
  LoadScene();
  EXPECT_TRUE(log.Contains("Using fallback App Open Ad Unit ID (Android)"));
  EXPECT_EQ(Controller().AdUnitId(), "editor-app-open");
  Seconds(1.5);
  ASSERT_TRUE(Controller().IsAdAvailable());
  // Drops the line of the initial load, so the count below covers only the trip.
  log.Clear();
  TripToBackground(2);
  Seconds(0.2);
  EXPECT_TRUE(log.Contains("App going to background"));
  EXPECT_TRUE(log.Contains("App is resumed."));
  EXPECT_EQ(LinesWith("Loading the app open ad..."), 0) << "the trigger's load gate needs the remote id";
  EXPECT_EQ(AppOpenShows(), 1) << "the notifier's foreground report still shows the ready ad";
}

TEST_F(AppOpenAdControllerTest, WithTheSdkNotStartedTheTriggerOnlyLogsItsLines) {
  // Undoes the fixture's setting before the controller's first frame, which therefore requests no
  // ad.
  Ads_SDK_Manage::isAdsInitialize = false;
  LoadScene();
  Seconds(1.5);
  EXPECT_FALSE(Controller().HoldsAd());
  TripToBackground(2);
  Seconds(2);
  EXPECT_TRUE(log.Contains("App going to background"));
  EXPECT_TRUE(log.Contains("App is resumed."));
  EXPECT_FALSE(log.Contains("Loading the app open ad..."));
  EXPECT_EQ(AppOpenShows(), 0);
}

TEST_F(AppOpenAdControllerTest, AFailedLoadIsRetriedEveryThirtySecondsWithItsMessage) {
  struct Case {
    Outcome outcome;
    const char* logged;
  };
  // A missing message and a missing failure object both fall back to the same text. The last case
  // lists only the prefix, so it matches whatever message follows.
  for (const Case& c : {Case{Outcome::NoFill, "App open ad failed to load: No fill."},
                        Case{Outcome::FailureWithoutMessage, "App open ad failed to load: Unknown error"},
                        Case{Outcome::NoFailureObject, "App open ad failed to load: Unknown error"},
                        Case{Outcome::AdAndFailure, "App open ad failed to load: "}}) {
    SCOPED_TRACE(static_cast<int>(c.outcome));
    log.Clear();
    device.Ads().Settings().SetLoad(platform::AdTarget::Parse("app-open"), LoadBehaviour{c.outcome, ""});
    LoadScene("Scene" + std::to_string(static_cast<int>(c.outcome)), {.controller = true, .trigger = false});
    Seconds(1.5);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged));
    EXPECT_FALSE(Controller().HoldsAd()) << "an ad that comes with a failure is not held";
    // The failure arrives within the first 1.5 s, so a retry 30 s later is due by 31.5 s: one load
    // is counted at 29.5 s and two at 31.5 s.
    Seconds(28);
    EXPECT_EQ(LinesWith("Loading the app open ad..."), 1);
    Seconds(2);
    EXPECT_EQ(LinesWith("Loading the app open ad..."), 2);
    // The controller persists across scenes, so if it stayed, the next case's controller would be
    // a duplicate and destroy itself.
    engine::Destroy(Controller().Owner());
    Seconds(0.1);
  }
}

TEST_F(AppOpenAdControllerTest, ARetryComesDueByGameTimeOnlyOnceTheApplicationIsBack) {
  device.Ads().Settings().SetLoad(platform::AdTarget::Parse("app-open"), LoadBehaviour{Outcome::NoFill, ""});
  LoadScene("Game", {.controller = true, .trigger = false});
  Seconds(1.5);
  EXPECT_EQ(LinesWith("Loading the app open ad..."), 1);
  Seconds(20);
  // With the notifier off, only the engine's own suspend and resume reach the controller.
  device.Ads().Settings().notifier = platform::NotifierTiming::Off;
  engine.PostSuspend(true);
  Seconds(60);
  EXPECT_EQ(LinesWith("Loading the app open ad..."), 1) << "no game time passes while away";
  engine.PostSuspend(false);
  Seconds(0.1);
  const int after_resume = LinesWith("Loading the app open ad...");  // the resume's own load
  // Play time goes from 21.6 s to 29.6 s, still short of the retry due at about 31 s. The resume's
  // own load fails during this stretch as well.
  Seconds(8);
  EXPECT_EQ(LinesWith("Loading the app open ad..."), after_resume);
  // Play time reaches 32.1 s. Had the resume's failed load restarted the wait, the retry would not
  // come before about 51 s, so the earlier deadline must stand.
  Seconds(2.5);
  EXPECT_GT(LinesWith("Loading the app open ad..."), after_resume) << "the retry, 30 s of play after the failure";
}

TEST_F(AppOpenAdControllerTest, ALoadCallThatThrowsClearsTheLoadingFlag) {
  for (auto [outcome, context] : {std::pair{Outcome::Throws, "Exception loading app open ad: "},
                                  std::pair{Outcome::ThrowsJava, "Android Java Exception loading app open ad: "}}) {
    log.Clear();
    device.Ads().Settings().SetLoad(platform::AdTarget::Parse("app-open"), LoadBehaviour{outcome, "bridge down"});
    LoadScene("Scene" + std::to_string(static_cast<int>(outcome)), {.controller = true, .trigger = false});
    // A short step is enough, since the exception leaves the load call itself and no SDK callback
    // is awaited.
    Seconds(0.1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, context));
    // A flag left set would make later loads stop at the already-loading check, and the controller
    // would never get another ad.
    EXPECT_FALSE(Controller().IsLoadingAd());
    engine::Destroy(Controller().Owner());
    Seconds(0.1);
  }
}

TEST_F(AppOpenAdControllerTest, AFailedLoadOfAnInactiveControllerSchedulesNoRetry) {
  device.Ads().Settings().SetLoad(platform::AdTarget::Parse("app-open"), LoadBehaviour{Outcome::NoFill, ""});
  // The answer comes at about 3 s, well after the object is deactivated at 0.5 s. The failure is
  // still logged, and the run to 40.5 s covers the 33 s mark where a retry would fall.
  device.Ads().Settings().SetLatency(platform::AdTarget::Parse("app-open"), 3);
  LoadScene();
  Seconds(0.5);
  Controller().Owner().SetActive(false);
  Seconds(40);
  EXPECT_TRUE(log.Contains("App open ad failed to load: No fill."));
  EXPECT_EQ(LinesWith("Loading the app open ad..."), 1);
}

TEST_F(AppOpenAdControllerTest, AFailedShowReleasesTheAdAndReloadsFiveSecondsLater) {
  device.Ads().Settings().SetShow(platform::AdTarget::Parse("app-open"), {platform::ShowBehaviour::Outcome::Fails, ""});
  LoadScene();
  Seconds(1.5);
  Controller().ShowAppOpenAd();
  Seconds(0.2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "App open ad failed to open full screen content: Unknown error"));
  EXPECT_FALSE(Controller().HoldsAd());
  // This state is shared by the full-screen ads, so a failed show that left it set would hold back
  // the others too.
  EXPECT_FALSE(FullScreenAdState::AnyShowing());
  // 4.7 s after the show there is still one load; the next step reaches 5.7 s and passes the
  // five-second delay.
  Seconds(4.5);
  EXPECT_EQ(LinesWith("Loading the app open ad..."), 1);
  Seconds(1);
  EXPECT_EQ(LinesWith("Loading the app open ad..."), 2);
}

// Here the failure arrives while ShowAppOpenAd is still running, either as an exception or as an
// immediate failure report. Both must leave neither the controller nor the shared state marked as
// showing, or the next return could not show an ad.
TEST_F(AppOpenAdControllerTest, AShowThatFailsInsideTheCallLetsGoAndTheNextReturnShowsANewAd) {
  using Outcome = platform::ShowBehaviour::Outcome;
  LoadScene("Game", {.controller = true, .trigger = false});
  Seconds(1.5);
  for (const auto& [outcome, logged] :
       {std::pair{Outcome::Throws, "Error showing app open ad: No activity"},
        std::pair{Outcome::FailsAtOnce, "App open ad failed to open full screen content: No activity"}}) {
    SCOPED_TRACE(logged);
    device.Ads().Settings().SetShow(platform::AdTarget::Parse("app-open"), {outcome, "No activity"});
    Controller().ShowAppOpenAd();
    Seconds(0.1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, logged));
    EXPECT_FALSE(Controller().IsShowing());
    EXPECT_FALSE(FullScreenAdState::AnyShowing());
    device.Ads().Settings().SetShow(platform::AdTarget::Parse("app-open"), {});
    // Covers the five-second reload delay and then about a second for the load itself.
    Seconds(6.5);
    ASSERT_TRUE(Controller().IsAdAvailable());
    TripToBackground(1);
    Seconds(0.5);
    EXPECT_TRUE(AppOpenOnScreen());
    device.Ads().Close();
    // Gives the reload after the close time to finish, because the next case needs a ready ad to
    // show.
    Seconds(2);
  }
}

// 40 trips to the background with no fill leave one retry chain, not 80: then one load per
// 30 s; when fill comes back, the next return shows the ad.
TEST_F(AppOpenAdControllerTest, FailedLoadsKeepOneRetryAndFillComingBackIsShownOnTheNextReturn) {
  device.Ads().Settings().SetLoad(platform::AdTarget::Parse("app-open"), {platform::LoadBehaviour::Outcome::NoFill, {}});
  LoadScene();
  Seconds(1.5);
  // Each round takes 2 s, so the 40 trips span 80 s and leave many failed loads behind, each of
  // which could have started a retry of its own.
  for (int trip = 0; trip < 40; ++trip) {
    TripToBackground(0.5);
    Seconds(1.5);
  }
  const int loads = device.Ads().LoadCount(platform::AdFormat::AppOpen);
  Seconds(120);
  // A round is the 30 s wait plus about a second until the failure, so 120 s hold three or four
  // loads depending on where the window starts.
  EXPECT_LE(device.Ads().LoadCount(platform::AdFormat::AppOpen) - loads, 4) << "one load per 30 s";
  EXPECT_GE(device.Ads().LoadCount(platform::AdFormat::AppOpen) - loads, 3);

  device.Ads().Settings().SetLoad(platform::AdTarget::Parse("app-open"), {});
  const int shows = AppOpenShows();
  // Two seconds away let the trigger's background load finish, so the return finds an ad ready.
  TripToBackground(2);
  Seconds(0.5);
  EXPECT_EQ(AppOpenShows(), shows + 1);
  EXPECT_TRUE(AppOpenOnScreen());
}

TEST_F(AppOpenAdControllerTest, ACloseReleasesTheAdAndLoadsTheNextAtOnce) {
  LoadScene("Game", {.controller = true, .trigger = false});
  Seconds(1.5);
  Controller().ShowAppOpenAd();
  Seconds(1);
  EXPECT_TRUE(AppOpenOnScreen());
  device.Ads().Close();
  Seconds(0.2);
  // Held while the ad kept the application paused; they reach the game in order on return.
  EXPECT_TRUE(log.Contains("App open ad full screen content opened."));
  EXPECT_TRUE(log.Contains("App open ad recorded an impression."));
  EXPECT_TRUE(log.Contains("App open ad paid 12000 USD"));
  EXPECT_TRUE(log.Contains("App open ad full screen content closed."));
  EXPECT_TRUE(log.Contains("App open ad cleaned up successfully"));
  // One load at the first frame and one on the close, without the five-second delay that follows a
  // failed show.
  EXPECT_EQ(LinesWith("Loading the app open ad..."), 2);
  Seconds(1.5);
  EXPECT_TRUE(Controller().IsAdAvailable());
}

TEST_F(AppOpenAdControllerTest, CallbacksForADestroyedControllerAreDropped) {
  LoadScene();
  Seconds(0.5);  // the load is in flight
  engine::Destroy(Controller().Owner());
  Seconds(0.1);
  EXPECT_FALSE(AppOpenAdController::Instance);
  EXPECT_TRUE(log.Contains("AppOpenAdController destroyed and cleaned up"));
  // The trigger is still in the scene and reacts to the trip, but finds no controller and can only
  // log the warnings checked below.
  TripToBackground(1);
  // Runs well past the moment the pending load would have answered, so the missing line means the
  // callback was dropped and is not merely late.
  Seconds(2);
  EXPECT_FALSE(log.Contains("App open ad loaded with response: "));
  EXPECT_FALSE(log.Contains("App State changed to: "));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "AppOpenAdController instance not available"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "AppOpenAdController not found in scene"));
}

}  // namespace
}  // namespace ads
