/*
 * Checks the rewarded controller against a simulated ad SDK: when it loads and retries, when it
 * shows the "not available" panel, and when a reward reaches the game. Each test prepares the SDK,
 * loads a scene, moves time on and compares load counts, log lines, panel state and a reward
 * counter. A simulated load takes about 2 seconds, hence the many waits of 2.1. Callbacks reach
 * the game on its main thread, so a reward can be earned well before it is counted.
 */
#include "AdControllersFixture.h"
#include "ads/fullscreen/AdmobRewardedAd.h"
#include "engine/scene/FindInScene.h"

#include <gtest/gtest.h>

namespace ads {
namespace {

using platform::AdFormat;

// Builds a scene in which the controller, its panel and a reward listener are connected before the
// first frame runs. SDK settings and remote ids meant for the first load must therefore be set
// before LoadSceneWithController is called.
class RewardedTest : public testing::AdControllersFixture {
 protected:
  // A scene with the rewarded controller, its panel and a counter of the rewards paid.
  void LoadSceneWithController(std::string editor_id = "editor/rewarded") {
    Load("Game", [this, editor_id](engine::Scene& scene) {
      engine::SceneObject& panel = scene.CreateObject("AdsNotAvailablePanel");
      panel.SetActive(false);
      this->panel = engine::Handle<engine::SceneObject>(panel);
      AdmobRewardedAd& ad = scene.CreateObject("AdmobRewardedAd").AddComponent<AdmobRewardedAd>();
      ad.Android_ID = editor_id;
      ad.adsNotAvailablePanel = panel;
      // The listener writes to the fixture's counter, which outlives the scene, so a test can
      // still read it after the controller is gone.
      ad.AddRewardListener([this] { ++rewards; });
    });
    engine.Step();
  }
  AdmobRewardedAd* Controller() { return engine::FindInScene::First<AdmobRewardedAd>(); }
  // The handle is tested before it is used, so the answer is false when there is no panel.
  bool PanelShown() const { return panel && panel->ActiveSelf(); }

  engine::Handle<engine::SceneObject> panel;
  int rewards = 0;
};

TEST_F(RewardedTest, AWatchedAdPaysOnceAndTheCloseLoadsTheNext) {
  LoadSceneWithController();
  Seconds(2.1);
  ASSERT_TRUE(Controller()->IsAdReady());
  Controller()->ShowRewardedAd();
  Seconds(0.1);
  ASSERT_TRUE(ads.OnScreen());
  // The ad pauses the application while it shows; the resume that follows must not take the
  // ad off the screen, and neither must another tap on the button.
  engine.PostSuspend(true);
  engine.PostSuspend(false);
  Controller()->ShowRewardedAd();
  Seconds(0.1);
  EXPECT_TRUE(ads.OnScreen());
  // The second tap and the resume caused no load; the next one comes from the close.
  EXPECT_EQ(Loads(AdFormat::Rewarded), 1);

  ads.EarnReward();
  Seconds(0.1);
  EXPECT_EQ(rewards, 0) << "the application is paused behind the ad";
  EXPECT_FALSE(ads.EarnReward()) << "the SDK pays a show once";
  ads.Close();
  Seconds(0.1);
  // The reward earned behind the ad is delivered once the close lets the game run again. The
  // refused second EarnReward adds nothing, so the counter is 1.
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(log.Contains("Rewarded ad rewarded the user. Type: coins, Amount: 10"));
  EXPECT_TRUE(log.Contains("Rewarded ad full screen content closed."));
  EXPECT_EQ(Loads(AdFormat::Rewarded), 2);
  EXPECT_FALSE(PanelShown());
}

// Each wait grows by 5 s and starts at a failure, which comes 2 s after its load: failing at 2, 9
// and 21 s gives retries at 7, 19 and 36 s. The failure at 38 s finds all three attempts used.
TEST_F(RewardedTest, ANeverFillingUnitRetriesAfter5_10And15SecondsThenStaysSilent) {
  NoFill("rewarded");
  LoadSceneWithController();
  Seconds(2.1);  // the first load fails at 2 s
  EXPECT_TRUE(log.Contains("Retrying rewarded ad load in 5 seconds... Attempt 1/3"));
  Seconds(7);  // retried at 7 s, failed at 9 s
  EXPECT_EQ(Loads(AdFormat::Rewarded), 2);
  EXPECT_TRUE(log.Contains("Retrying rewarded ad load in 10 seconds... Attempt 2/3"));
  Seconds(12);  // retried at 19 s, failed at 21 s
  EXPECT_EQ(Loads(AdFormat::Rewarded), 3);
  EXPECT_TRUE(log.Contains("Retrying rewarded ad load in 15 seconds... Attempt 3/3"));
  Seconds(17);  // retried at 36 s, failed at 38 s
  EXPECT_EQ(Loads(AdFormat::Rewarded), 4);
  // A further step in the series would be 20 s, so a minute of silence shows that retrying has
  // ended.
  Seconds(60);
  EXPECT_EQ(Loads(AdFormat::Rewarded), 4);
  EXPECT_EQ(LinesWith("Rewarded ad failed to load: No fill."), 4);
  EXPECT_EQ(LinesWith("Retrying rewarded ad load"), 3);

  // A load that succeeds starts the count afresh.
  Fill("rewarded");
  // Used-up retries do not block a request from the person: it shows the panel at once, as no ad
  // is ready, and also starts a load.
  Controller()->ShowRewardedAd();
  EXPECT_TRUE(PanelShown());
  Seconds(2.1);
  EXPECT_EQ(Controller()->CurrentRetryCount(), 0);
  EXPECT_TRUE(Controller()->IsAdReady());
}

TEST_F(RewardedTest, OfflineAShowRequestOnlyShowsThePanel) {
  LoadSceneWithController();
  Seconds(2.1);
  Offline();
  // Emptied so that the check below can require complete silence from the request, not just the
  // absence of one line.
  log.Clear();
  Controller()->ShowRewardedAd();
  EXPECT_TRUE(PanelShown());
  EXPECT_TRUE(log.Entries().empty());
  // The count is still the one from the first frame: being offline stops the request before it
  // reaches the SDK.
  EXPECT_EQ(Loads(AdFormat::Rewarded), 1);
  EXPECT_FALSE(ads.Showing());
  Controller()->HideAdsNotAvailablePanel();
  EXPECT_FALSE(PanelShown());
}

TEST_F(RewardedTest, AShowWithoutAReadyAdShowsThePanelAndLoads) {
  Ads_SDK_Manage::isAdsInitialize = false;
  LoadSceneWithController();
  EXPECT_EQ(Loads(AdFormat::Rewarded), 0);
  // Opening the gate loads nothing by itself; the load counted below comes from the show request,
  // within the call.
  Ads_SDK_Manage::isAdsInitialize = true;
  Controller()->ShowRewardedAd();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Rewarded ad not ready, loading new ad"));
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(Loads(AdFormat::Rewarded), 1);
}

TEST_F(RewardedTest, ARewardAfterTheControllerIsDestroyedIsLostWithAWarning) {
  ads.Settings().app_effect = platform::AppEffect::None;  // the game runs on behind the ad
  LoadSceneWithController();
  Seconds(2.1);
  Controller()->ShowRewardedAd();
  Seconds(0.1);
  // The SDK hands the reward over at once; the scene unloads before the main thread runs it.
  ads.EarnReward();
  // Replaces the scene while the reward is still queued. The order matters: letting time pass
  // before this line would deliver the reward to a living controller.
  Load("Other", [](engine::Scene&) {});
  Seconds(0.1);
  EXPECT_EQ(rewards, 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "AdmobRewardedAd destroyed during reward"));
  EXPECT_TRUE(log.Contains("AdmobRewardedAd destroyed and cleaned up"));
  EXPECT_FALSE(ads.Showing()) << "the ad went with its controller";
}

TEST_F(RewardedTest, ALoadThatCompletesAfterTheControllerIsGoneReachesNothing) {
  LoadSceneWithController();
  // Only the first frame has run, so the load is still under way when its controller goes. The 3 s
  // that follow take the clock past its completion.
  Load("Other", [](engine::Scene&) {});
  Seconds(3);
  EXPECT_FALSE(log.Contains("Rewarded ad loaded with response"));
  EXPECT_EQ(Loads(AdFormat::Rewarded), 1);
}

TEST_F(RewardedTest, AnEmptyIdAtCreationRefusesEveryLoadEvenOnceARemoteIdArrives) {
  R::Android_Admob_Rewarded_ID.clear();
  LoadSceneWithController("");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Invalid Rewarded Ad Unit ID"));
  // A usable id arrives too late: the refusal was settled when the controller was created, so the
  // request below makes no load.
  R::Android_Admob_Rewarded_ID = "remote/rewarded";
  Controller()->ShowRewardedAd();
  EXPECT_EQ(Loads(AdFormat::Rewarded), 0);
}

TEST_F(RewardedTest, ARemoteIdThatArrivesLaterIsUsedFromTheNextLoad) {
  // With the remote id cleared, the controller starts on the id set in the scene, which the log
  // calls the fallback.
  R::Android_Admob_Rewarded_ID.clear();
  LoadSceneWithController();
  EXPECT_TRUE(log.Contains("Using fallback Rewarded Ad Unit ID (Android)"));
  Seconds(2.1);
  R::Android_Admob_Rewarded_ID = "remote/rewarded";
  Controller()->ForceReloadAd();
  // Checked straight after the reload call: the id is chosen again as the load starts, not when it
  // completes.
  EXPECT_EQ(Controller()->AdUnitId(), "remote/rewarded");
}

TEST_F(RewardedTest, AFailedShowShowsThePanelAndReloadsFiveSecondsLater) {
  ads.Settings().SetShow(platform::AdTarget::Parse("rewarded"), {platform::ShowBehaviour::Outcome::Fails, "Ad expired."});
  LoadSceneWithController();
  Seconds(2.1);
  Controller()->ShowRewardedAd();
  Seconds(0.1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Rewarded ad failed to open full screen content: Ad expired."));
  EXPECT_TRUE(PanelShown());
  // Makes 4.9 s since the show request, just under the 5 s delay; the next 0.2 s passes it.
  Seconds(4.8);
  EXPECT_EQ(Loads(AdFormat::Rewarded), 1);
  Seconds(0.2);
  EXPECT_EQ(Loads(AdFormat::Rewarded), 2);
}

TEST_F(RewardedTest, AShowThatFailsInsideTheCallLetsGoAndTheNextTapShowsANewAd) {
  using Outcome = platform::ShowBehaviour::Outcome;
  LoadSceneWithController();
  Seconds(2.1);
  // Both failures run on the same controller, so the second pass starts from whatever state the
  // first left.
  for (const auto& [outcome, logged] :
       {std::pair{Outcome::Throws, "Error showing rewarded ad: No activity"},
        std::pair{Outcome::FailsAtOnce, "Rewarded ad failed to open full screen content: No activity"}}) {
    SCOPED_TRACE(logged);
    ads.Settings().SetShow(platform::AdTarget::Parse("rewarded"), {outcome, "No activity"});
    Controller()->ShowRewardedAd();
    Seconds(0.1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, logged));
    EXPECT_FALSE(Controller()->IsShowing());
    EXPECT_TRUE(PanelShown());
    // Hidden again so that the next pass cannot mistake this panel for its own.
    Controller()->HideAdsNotAvailablePanel();
    ads.Settings().SetShow(platform::AdTarget::Parse("rewarded"), {});
    // The slower case needs 5 s for the delay and 2 s for the load, 7 s in all.
    Seconds(7.5);  // the reload (at once or 5 s later) has its ad
    ASSERT_TRUE(Controller()->IsAdReady());
    Controller()->ShowRewardedAd();
    Seconds(0.1);
    EXPECT_TRUE(ads.OnScreen());
    ads.EarnReward();
    ads.Close();
    // The close starts a new load, which needs 2 s; the next pass must begin with a ready ad for
    // its show to fail.
    Seconds(2.5);
  }
  // One reward from the successful show in each of the two passes; the failed shows paid nothing.
  EXPECT_EQ(rewards, 2);
}

}  // namespace
}  // namespace ads
