/*
 * Starts the remote configuration manager against a simulated cloud and checks what reaches the
 * static record, the preferences and the log. Failures, latencies and server values are set before
 * the manager's scene loads; time is then advanced past the fetches and the 5 s retry waits. The
 * outcome is either the fetched configuration or the fallback, and the interstitial switch tells
 * them apart: on after a normal fetch, off in the fallback. Initialisation and fetching draw on
 * one budget of three retries.
 */
#include "ads/remote/Nimbus_Remote_Data.h"
#include "ads/remote/RemoteAdsManager.h"
#include "AdsFixture.h"
#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>

namespace ads {
namespace {

using R = Nimbus_Remote_Data;

class RemoteAdsManagerTest : public testing::AdsFixture {
 protected:
  void Start() {
    Load("Boot", [](engine::Scene& scene) { scene.CreateObject("RemoteAdsManager").AddComponent<RemoteAdsManager>(); });
    // A scene without a manager, for the tests that unload the first one while work is pending.
    engine.RegisterScene("Next", [](engine::Scene&) {});
  }
  // The fallback turns ads and banners on for both platforms, leaves the other Android formats off
  // and supplies no unit ids. Fetched values that slipped in would show as an interstitial switch
  // that is on or an id that is filled.
  void ExpectFallbackOnly() {
    EXPECT_TRUE(R::adsFunctionaltyAndroid);
    EXPECT_TRUE(R::adsFunctionaltyIOS);
    EXPECT_TRUE(R::AndroidBannerControl);
    EXPECT_TRUE(R::IOSBannerControl);
    EXPECT_FALSE(R::AndroidInterstitialControl);
    EXPECT_FALSE(R::AndroidRewardedControl);
    EXPECT_FALSE(R::AndroidAppOpenControl);
    EXPECT_TRUE(R::Android_Admob_Banner_ID.empty());
    EXPECT_TRUE(R::Android_Admob_Interstitial_ID.empty());
  }
};

TEST_F(RemoteAdsManagerTest, ACleanFetchFillsTheRecordAndTheMissingKeysWriteTheirDefaults) {
  // Two keys are removed and one is present but empty. A switch without a key becomes false and an
  // id without a key becomes empty, the same result as an id sent empty.
  cloud.Settings().server.Unset("Android_Rewarded_Control");
  cloud.Settings().server.Unset("Android_Banner_2");
  cloud.Settings().server.Set("Android_Banner_Medium", "");
  Start();
  Seconds(2);
  EXPECT_TRUE(log.Contains("Ads functionality configured successfully from remote config"));
  EXPECT_TRUE(log.Contains("Android Ads Functionality: True"));
  EXPECT_TRUE(R::adsFunctionaltyAndroid);
  EXPECT_TRUE(R::AndroidInterstitialControl);
  EXPECT_TRUE(R::AndroidAppOpenControl);
  EXPECT_FALSE(R::AndroidRewardedControl);
  EXPECT_EQ(R::Android_Admob_Banner_ID, "test-unit/android/banner");
  EXPECT_EQ(R::Android_Admob_Banner2_ID, "");
  EXPECT_EQ(R::Android_Admob_Banner_Medium_ID, "");
  EXPECT_EQ(R::IOS_Admob_AppOpen_ID, "test-unit/ios/app-open");
  EXPECT_EQ(R::Android_Admob_App_ID, "");
  // The application id is kept in the preferences, while its field in the record stays empty.
  EXPECT_EQ(engine.Preferences().GetString("Android_App_ID"), "test-app~android");
  EXPECT_EQ(cloud.FetchCount(), 1);

  // Once applied, a resume fetches no more.
  engine.PostSuspend(true);
  engine.PostSuspend(false);
  Seconds(1);
  EXPECT_EQ(cloud.FetchCount(), 1);
}

TEST_F(RemoteAdsManagerTest, AnEmptyAppIdKeepsTheStoredOneAndARemoteIdCannotForgeALogLine) {
  engine.Preferences().SetString("Android_App_ID", "stored~android");
  cloud.Settings().server.Set("Android_App_ID", "");
  cloud.Settings().server.Set("IOS_App_ID", "ios~app\nerror: forged line\x1b[2J");
  Start();
  Seconds(2);
  EXPECT_EQ(engine.Preferences().GetString("Android_App_ID"), "stored~android");
  EXPECT_FALSE(log.Contains("Android App ID set"));
  // Stored as received; logged on one line with its control characters escaped.
  EXPECT_EQ(engine.Preferences().GetString("IOS_App_ID"), "ios~app\nerror: forged line\x1b[2J");
  EXPECT_TRUE(log.Contains("iOS App ID set: ios~app\\nerror: forged line\\x1b[2J"));
  // Every entry is checked, because a raw line break in any message would let remote text pass for
  // a log line of its own.
  for (const engine::LogEntry& e : log.Entries()) EXPECT_EQ(e.message.find('\n'), std::string::npos) << e.message;
}

TEST_F(RemoteAdsManagerTest, OfflineAtStartGivesTheFallbackAndEveryResumeFetchesWithNothingApplied) {
  Offline();
  Start();
  Seconds(0.5);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No internet connection available for Remote Config"));
  EXPECT_TRUE(log.Contains("Fallback configuration applied successfully"));
  ExpectFallbackOnly();
  EXPECT_EQ(cloud.FetchCount(), 0);

  Online();
  for (int resume = 1; resume <= 2; ++resume) {
    engine.PostSuspend(true);
    Seconds(0.1);
    // The count is still the one from the previous round, so the fetch belongs to the return and
    // not to the pause.
    EXPECT_EQ(cloud.FetchCount(), resume - 1) << "a pause starts nothing";
    engine.PostSuspend(false);
    Seconds(1);
    EXPECT_EQ(cloud.FetchCount(), resume);
  }
  EXPECT_EQ(LinesWith("App resumed, retrying config fetch..."), 2);
  // No listener was subscribed, so the successful fetches apply nothing.
  ExpectFallbackOnly();
}

TEST_F(RemoteAdsManagerTest, ARetryComesDueByGameTimeOnlyOnceTheApplicationIsBack) {
  cloud.Settings().fetch_failures = 1;
  Start();
  Seconds(1.2);
  EXPECT_TRUE(log.Contains("Retrying config fetch... Attempt 1/3"));
  engine.PostSuspend(true);
  // Thirty seconds is six times the retry wait, yet time spent suspended does not count towards
  // it.
  Seconds(30);
  EXPECT_EQ(cloud.FetchCount(), 1) << "the 5 s retry waits for the game to come back";
}

TEST_F(RemoteAdsManagerTest, FourFailedFetchesRetryThreeTimesFiveSecondsApartThenFallBack) {
  cloud.Settings().fetch_failures = 4;
  Start();
  Seconds(1.2);
  EXPECT_TRUE(log.Contains("Remote Config fetch failed with status: Failed"));
  EXPECT_TRUE(log.Contains("Retrying config fetch... Attempt 1/3"));
  EXPECT_EQ(cloud.FetchCount(), 1);
  // The first failure is logged by 1.2 s. At 6.0 s there is still one fetch and at 6.4 s there are
  // two, which places the retry 5 s after the failure. The next 12 s cover the other two waits:
  // one first fetch and three retries make four.
  Seconds(4.8);
  EXPECT_EQ(cloud.FetchCount(), 1);
  Seconds(0.4);
  EXPECT_EQ(cloud.FetchCount(), 2);
  Seconds(12);
  EXPECT_TRUE(log.Contains("Retrying config fetch... Attempt 2/3"));
  EXPECT_TRUE(log.Contains("Retrying config fetch... Attempt 3/3"));
  EXPECT_TRUE(log.Contains("Max retry attempts reached for config fetch. Using fallback configuration."));
  EXPECT_EQ(cloud.FetchCount(), 4);
  ExpectFallbackOnly();

  // The counter is spent: a resume fetch that fails goes straight to the fallback; one that
  // succeeds applies.
  cloud.Settings().fetch_failures = 1;
  // The earlier run logged the same messages, so without clearing, the checks below could match
  // old lines.
  log.Clear();
  engine.PostSuspend(false);
  Seconds(1);
  EXPECT_TRUE(log.Contains("Max retry attempts reached for config fetch. Using fallback configuration."));
  EXPECT_FALSE(log.Contains("Retrying config fetch"));
  engine.PostSuspend(false);
  Seconds(1);
  EXPECT_TRUE(log.Contains("Ads functionality configured successfully from remote config"));
  EXPECT_TRUE(R::AndroidInterstitialControl);
}

TEST_F(RemoteAdsManagerTest, ServicesFailingEveryTimeStopAfterThreeRetriesWithTheFallback) {
  // More failures than attempts, so no start succeeds: one first try and three retries give the
  // four initialisations, and no fetch is reached.
  cloud.Settings().initialize_failures = 100;
  Start();
  Seconds(1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Nimbus Services initialization failed: Simulated failure"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "RemoteAdsManager initialization failed"));
  Seconds(20);
  EXPECT_EQ(cloud.InitializeCount(), 4);
  for (const char* attempt : {"Attempt 1/3", "Attempt 2/3", "Attempt 3/3"}) {
    EXPECT_TRUE(log.Contains(std::string("Retrying initialization... ") + attempt));
  }
  EXPECT_TRUE(log.Contains("Max retry attempts reached or object destroyed. Using fallback configuration."));
  EXPECT_EQ(cloud.FetchCount(), 0);
  ExpectFallbackOnly();
}

// The failed sign-in uses attempt 1, leaving attempts 2 and 3 for fetching. The first fetch and
// those two retries are the three that fail, after which the fallback applies.
TEST_F(RemoteAdsManagerTest, OneInitialisationRetryLeavesTwoFetchRetries) {
  cloud.Settings().sign_in_failures = 1;
  cloud.Settings().fetch_failures = 3;
  Start();
  Seconds(30);
  EXPECT_TRUE(log.Contains("Authentication failed: Simulated failure of the anonymous sign-in"));
  EXPECT_TRUE(log.Contains("Retrying initialization... Attempt 1/3"));
  EXPECT_TRUE(log.Contains("Retrying config fetch... Attempt 2/3"));
  EXPECT_TRUE(log.Contains("Retrying config fetch... Attempt 3/3"));
  EXPECT_EQ(LinesWith("Retrying config fetch"), 2);
  EXPECT_TRUE(log.Contains("Max retry attempts reached for config fetch. Using fallback configuration."));
  EXPECT_EQ(cloud.FetchCount(), 3);
}

TEST_F(RemoteAdsManagerTest, ARetryWaitStandsStillAtTimeScaleZero) {
  cloud.Settings().fetch_failures = 1;
  Start();
  Seconds(1.2);
  ASSERT_EQ(cloud.FetchCount(), 1);
  // The retry wait runs on scaled time. Nothing of it elapses during 30 s at scale 0, and the
  // fetch follows within 5.1 s of returning to scale 1.
  engine.GetClock().SetTimeScale(0);
  Seconds(30);
  EXPECT_EQ(cloud.FetchCount(), 1);
  engine.GetClock().SetTimeScale(1);
  Seconds(5.1);
  EXPECT_EQ(cloud.FetchCount(), 2);
  Seconds(1);
  EXPECT_TRUE(R::AndroidInterstitialControl);
}

TEST_F(RemoteAdsManagerTest, AResponseAfterTheSceneUnloadedIsIgnored) {
  cloud.Settings().fetch_latency = 2;
  Start();
  // The answer takes 2 s, so it is still on its way when the scene changes and arrives within the
  // 3 s that follow. The switch staying false shows that neither the response nor the fallback was
  // applied, since both would turn it on.
  Seconds(1);
  ASSERT_EQ(cloud.FetchCount(), 1);
  engine.RequestSceneLoad("Next");
  Seconds(3);
  EXPECT_TRUE(log.Contains("RemoteAdsManager destroyed and cleaned up"));
  EXPECT_FALSE(R::adsFunctionaltyAndroid);
  EXPECT_FALSE(log.Contains("Setting ads functionality"));
}

TEST_F(RemoteAdsManagerTest, AHandlerLeftSubscribedIgnoresResponsesOnceItsManagerIsGone) {
  Start();
  Seconds(2);
  ASSERT_TRUE(R::adsFunctionaltyAndroid);
  // Without a client at teardown the manager cannot unsubscribe; the client comes back and a
  // later fetch's event still reaches the old handler.
  cloud.Settings().client_present = false;
  engine.RequestSceneLoad("Next");
  Seconds(0.1);
  cloud.Settings().client_present = true;
  // The server value now differs from the applied one. If the old handler used the response, the
  // switch would go from true to false.
  cloud.Settings().server.Set("Android_AdsFunctionality", "false");
  platform::RemoteConfigClient::Instance()->FetchConfigsAsync(RemoteAdsManager::userAttributes{},
                                                              RemoteAdsManager::appAttributes{});
  Seconds(1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "RemoteAdsManager destroyed, ignoring config response"));
  EXPECT_TRUE(R::adsFunctionaltyAndroid);
}

}  // namespace
}  // namespace ads
