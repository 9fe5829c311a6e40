/*
 * Drives the simulated ads SDK through loads, shows and closes on a stepped engine, and compares
 * the lines its callbacks leave in `heard`, order included. A typical test changes
 * `ads.Settings()`, starts a load, steps time with `Seconds` or `Frames`, then shows the ad and
 * checks the log, the overlays and `ads.Showing()`. Nothing moves unless time is stepped, so a
 * loaded ad can be used only after the steps that follow its load. Scene tests add a second log,
 * `app`, for what the application itself sees.
 */
#include "DeviceFixture.h"

#include "engine/scene/SceneBehaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Widgets.h"
#include "platform/ads/AdBannerView.h"
#include "platform/ads/AdNetworkSdk.h"
#include "platform/ads/FullScreenAd.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace platform::testing {
namespace {

using ::testing::ElementsAre;
using Outcome = LoadBehaviour::Outcome;

// Keeps the ad from the latest finished load of each full-screen format, so a test can load, step
// and then show it.
class AdsSimulationTest : public DeviceFixture {
 protected:
  // Null until a load has answered and its posted step has run. A later load replaces the ad, and
  // a load that ends without one sets this back to null.
  std::shared_ptr<LoadedInterstitialAd> interstitial;
  std::shared_ptr<LoadedRewardedAd> rewarded;

  // Returns before the load is answered; the tests step 1.6 s before they touch `interstitial`.
  // The log line it adds comes first in `heard`, which is why some tests clear the log or look
  // only at its last entry.
  void LoadInterstitial(const std::string& unit = "unit-i") {
    LoadedInterstitialAd::Load(unit, AdLoadRequest{},
                               [this](std::shared_ptr<LoadedInterstitialAd> ad, std::shared_ptr<AdLoadFailure> f) {
                                 // The ad and the failure are logged separately because a load can
                                 // bring both or neither. A failure with an empty message prints
                                 // as a pair of quotes, and a missing failure object prints as
                                 // none.
                                 Heard(fmt::format("loaded ad={} failure={}", ad != nullptr,
                                                   f ? "\"" + f->GetMessage() + "\"" : "none"));
                                 // The callback does not run on the main thread, so the member is
                                 // written in a posted step, on the thread where the test reads
                                 // it.
                                 engine.Post([this, ad] { interstitial = ad; });
                               });
  }
  // Serves both ad formats, since they name their events alike. Call it once for each loaded ad:
  // the handlers belong to that object, and a second call would log every event twice.
  template <typename Ad>
  void ListenTo(Ad& ad) {
    ad.OnAdFullScreenContentOpened.Add([this] { Heard("opened"); });
    ad.OnAdImpressionRecorded.Add([this] { Heard("impression"); });
    ad.OnAdPaid.Add([this](const AdPaidValue& v) { Heard(fmt::format("paid {} {}", v.value, v.currency_code)); });
    ad.OnAdClicked.Add([this] { Heard("clicked"); });
    ad.OnAdFullScreenContentClosed.Add([this] { Heard("closed"); });
    ad.OnAdFullScreenContentFailed.Add([this](const AdShowFailure& f) { Heard("failed to show: " + f.message); });
  }
  // Loads, waits and listens in one call, so time passes inside it. Unlike `LoadInterstitial` it
  // logs nothing about the load, so `heard` holds only the events of the show. The assertion ends
  // just this helper on failure, not the test that called it.
  void LoadRewarded() {
    LoadedRewardedAd::Load("unit-r", AdLoadRequest{},
                           [this](std::shared_ptr<LoadedRewardedAd> ad, std::shared_ptr<AdLoadFailure>) {
                             engine.Post([this, ad] { rewarded = ad; });
                           });
    Seconds(2.1);
    ASSERT_TRUE(rewarded);
    ListenTo(*rewarded);
  }
};

// A behaviour that notes the application's pause and focus changes.
class AppProbe : public engine::SceneBehaviour {
 public:
  // The log belongs to the test; the probe only appends to it.
  explicit AppProbe(std::vector<std::string>* log) : log_(log) {}
  void OnSuspend(bool paused) override { log_->push_back(paused ? "app paused" : "app resumed"); }
  void OnFocusChanged(bool focus) override { log_->push_back(focus ? "focus gained" : "focus lost"); }

 private:
  std::vector<std::string>* log_;
};

// An answer takes between 0.4 and 0.6 s: the log is still empty at 0.4 s, and the first start has
// answered by 0.6 s. The other two starts are made at that point and have answered by 1.2 s.
TEST_F(AdsSimulationTest, InitializationReportsEachAdapterAfterItsLatencyEveryTimeOffTheMainThread) {
  ads.Settings().adapters["SecondaryNetworkAdapter"] = AdapterState::NotReady;
  auto listen = [this](const InitializationStatus& status) {
    std::string line = "initialized:";
    for (const auto& [name, state] : status.adapters) line += fmt::format(" {}={}", name, static_cast<int>(state));
    Heard(line);
  };
  AdNetworkSdk::Initialize(listen);
  Seconds(0.4);
  EXPECT_TRUE(heard.empty());
  Seconds(0.2);
  AdNetworkSdk::Initialize(listen);  // each scene's ads object starts the SDK again
  // No time passes between the second start and this change, so the adapter states must be taken
  // when the answer is made, not when the start is called.
  engine.App().SetReachability(engine::ReachabilityStatus::NotReachable);
  AdNetworkSdk::Initialize(listen);
  Seconds(0.6);
  // The second start lost its network before it answered: its adapters are not ready either.
  EXPECT_THAT(heard, ElementsAre("initialized: PrimaryNetworkAdapter=1 SecondaryNetworkAdapter=0",
                                 "initialized: PrimaryNetworkAdapter=0 SecondaryNetworkAdapter=0",
                                 "initialized: PrimaryNetworkAdapter=0 SecondaryNetworkAdapter=0"));
  // Starts are counted whatever their adapters report, the two offline ones included.
  EXPECT_EQ(ads.InitializationCount(), 3);
  EXPECT_EQ(on_main_thread, 0);
}

// Pairs each load outcome with the exact line the callback logs, including the odd answers a
// consumer has to survive: an empty message, no failure object, and an ad together with a failure.
TEST_F(AdsSimulationTest, LoadOutcomesFollowTheSettings) {
  const struct {
    LoadBehaviour behaviour;
    const char* heard;
  } cases[] = {
      {{Outcome::Fill, ""}, "loaded ad=true failure=none"},
      {{Outcome::NoFill, ""}, "loaded ad=false failure=\"No fill.\""},
      {{Outcome::Failure, "Request timed out"}, "loaded ad=false failure=\"Request timed out\""},
      {{Outcome::FailureWithoutMessage, ""}, "loaded ad=false failure=\"\""},
      {{Outcome::NoFailureObject, ""}, "loaded ad=false failure=none"},
      {{Outcome::AdAndFailure, "Partial response"}, "loaded ad=true failure=\"Partial response\""},
  };
  for (const auto& c : cases) {
    heard.clear();
    // Replaces the behaviour the previous case set for the same target.
    ads.Settings().SetLoad(AdTarget::Parse("interstitial"), c.behaviour);
    LoadInterstitial();
    Seconds(1.6);
    EXPECT_THAT(heard, ElementsAre(c.heard));
  }
  // One load for each of the six cases: loads that fail count as well.
  EXPECT_EQ(ads.LoadCount(AdFormat::Interstitial), 6);
  EXPECT_EQ(on_main_thread, 0);
}

// A load that throws does so inside the call and never reaches its callback. That is why the log
// at the end holds the offline line alone, although three loads were tried.
TEST_F(AdsSimulationTest, ALoadCallCanThrowAndOfflineLoadsFail) {
  ads.Settings().SetLoad(AdTarget::Parse("all"), {Outcome::Throws, "bridge down"});
  EXPECT_THROW(LoadInterstitial(), std::runtime_error);
  ads.Settings().SetLoad(AdTarget::Parse("all"), {Outcome::ThrowsJava, "bridge down"});
  EXPECT_THROW(LoadInterstitial(), AndroidJavaException);
  // Puts the default behaviour back, so the failure below comes from the lost network and nothing
  // else.
  ads.Settings().SetLoad(AdTarget::Parse("all"), {});
  engine.App().SetReachability(engine::ReachabilityStatus::NotReachable);
  LoadInterstitial();
  Seconds(1.6);
  EXPECT_THAT(heard, ElementsAre("loaded ad=false failure=\"Network error.\""));
}

TEST_F(AdsSimulationTest, AUnitSettingWinsOverItsFormatAndLatencyRunsAtTimeScaleZero) {
  ads.Settings().SetLoad(AdTarget::Parse("interstitial"), {Outcome::NoFill, ""});
  ads.Settings().SetLoad(AdTarget::Parse("good-unit"), {Outcome::Fill, ""});
  ads.Settings().SetLatency(AdTarget::Parse("good-unit"), 3.0);
  // With game time stopped, both loads must still answer, so their latency cannot depend on scaled
  // time.
  engine.GetClock().SetTimeScale(0);
  LoadInterstitial("good-unit");
  LoadInterstitial("other-unit");
  Seconds(1.6);
  EXPECT_THAT(heard, ElementsAre("loaded ad=false failure=\"No fill.\""));
  // Brings the total to 3.1 s, just past the 3.0 s latency of good-unit. At 1.6 s only other-unit
  // had answered, with the outcome set for its format.
  Seconds(1.5);
  EXPECT_THAT(heard, ElementsAre("loaded ad=false failure=\"No fill.\"", "loaded ad=true failure=none"));
}

// Follows one show through every place it is visible: the ad's own events, the overlay,
// `ads.Showing()` and the application's pause and focus.
TEST_F(AdsSimulationTest, AShownInterstitialCoversTheScreenPausesTheAppAndClosesAfterFiveSeconds) {
  std::vector<std::string> app;
  engine.RegisterScene("S", [&](engine::Scene& s) { s.CreateObject("Probe").AddComponent<AppProbe>(&app); });
  engine.LoadSceneNow("S");
  LoadInterstitial();
  Seconds(1.6);
  ASSERT_TRUE(interstitial && interstitial->CanShowAd());
  ListenTo(*interstitial);
  interstitial->Show();
  // The ad is used up as soon as `Show` returns, before a frame has run, so a second call in the
  // same frame cannot count on it.
  EXPECT_FALSE(interstitial->CanShowAd());
  Frames(2);
  EXPECT_FALSE(engine.Overlays().All().empty());
  EXPECT_EQ(engine.Overlays().Top(), "the full-screen interstitial ad");
  ASSERT_NE(ads.Showing(), nullptr);
  // Two frames and 4.9 s after the show the ad is still up; the next 0.2 s carries it past five
  // seconds.
  Seconds(4.9);
  EXPECT_NE(ads.Showing(), nullptr);
  Seconds(0.2);
  EXPECT_EQ(ads.Showing(), nullptr);
  EXPECT_TRUE(engine.Overlays().All().empty());
  Frames(1);
  EXPECT_THAT(heard, ElementsAre("loaded ad=true failure=none", "opened", "impression", "paid 12000 USD", "closed"));
  // The two halves mirror each other: focus goes before the pause and comes back after the resume.
  EXPECT_THAT(app, ElementsAre("focus lost", "app paused", "app resumed", "focus gained"));
  EXPECT_FALSE(interstitial->CanShowAd());
  // Showing a used ad does not throw; the refusal arrives as an event, so frames must run before
  // it is heard.
  interstitial->Show();  // an ad shows once
  Frames(2);
  EXPECT_EQ(heard.back(), "failed to show: The ad has already been shown.");
}

TEST_F(AdsSimulationTest, ShowFailuresAndASecondFullScreenAdAreReportedAsFailedToShow) {
  ads.Settings().app_effect = AppEffect::None;  // what the SDK reports, with the game running on
  ads.Settings().SetShow(AdTarget::Parse("unit-i"), {platform::ShowBehaviour::Outcome::Fails, "Activity not found"});
  LoadInterstitial();
  Seconds(1.6);
  ListenTo(*interstitial);
  interstitial->Show();
  Frames(2);
  EXPECT_EQ(heard.back(), "failed to show: Activity not found");
  EXPECT_TRUE(engine.Overlays().All().empty());

  // A default show behaviour replaces the failure, so the next refusal can come only from the ad
  // already on screen.
  ads.Settings().SetShow(AdTarget::Parse("unit-i"), {});
  LoadRewarded();
  // The reward callback may be null. The rewarded ad stays up for over ten seconds, far longer
  // than the 1.6 s load below, so it still covers the screen when the interstitial is shown.
  rewarded->Show(nullptr);
  Frames(2);
  LoadInterstitial();
  Seconds(1.6);
  // The new load put a different object in `interstitial`, so it needs its own handlers.
  ListenTo(*interstitial);
  interstitial->Show();
  Frames(2);
  EXPECT_EQ(heard.back(), "failed to show: Another full-screen ad is already showing.");
  EXPECT_EQ(ads.Showing(), rewarded.get());
}

// Separates three ways a show can fail: by an exception, by a report made inside the call, and by
// a report from a later SDK step. A consumer must handle the exception itself, because no event
// follows it.
TEST_F(AdsSimulationTest, AShowCallThatFailsInsideTheCallThrowsOrReportsBeforeItReturns) {
  using Outcome = platform::ShowBehaviour::Outcome;
  ads.Settings().SetShow(AdTarget::Parse("interstitial"), {Outcome::Throws, "No activity"});
  LoadInterstitial();
  Seconds(1.6);
  ListenTo(*interstitial);
  // Drops the line of the load, so that an empty log means the show reported nothing.
  heard.clear();
  EXPECT_THROW(interstitial->Show(), std::runtime_error);
  Frames(2);
  EXPECT_TRUE(heard.empty()) << "a show call that throws reports nothing";
  EXPECT_TRUE(interstitial->CanShowAd()) << "the ad was never shown";
  EXPECT_EQ(ads.Showing(), nullptr);

  // Reported inside the call: the report reaches the game at the very next event step, a
  // frame before one the SDK sends from its next step.
  ads.Settings().SetShow(AdTarget::Parse("interstitial"), {Outcome::FailsAtOnce, "Ad expired."});
  interstitial->Show();
  Frames(1);
  EXPECT_THAT(heard, ElementsAre("failed to show: Ad expired."));
  ads.Settings().SetShow(AdTarget::Parse("interstitial"), {Outcome::Fails, "Ad expired."});
  interstitial->Show();
  // The log is not cleared before this show, so a size of 1 is still the earlier report. The new
  // one makes it 2 a frame later.
  Frames(1);
  EXPECT_EQ(heard.size(), 1u);
  Frames(1);
  EXPECT_EQ(heard.size(), 2u);
  EXPECT_EQ(ads.Showing(), nullptr);
  EXPECT_TRUE(engine.Overlays().All().empty());
}

// The first half lets the simulated viewer act: the reward has come by 10.1 s and the close by
// 11.1 s. The second half takes the viewer away and drives the show by hand.
TEST_F(AdsSimulationTest, ARewardedAdIsWatchedToItsRewardOrLeftToTheScript) {
  ads.Settings().app_effect = AppEffect::None;  // what the SDK reports, with the game running on
  LoadRewarded();
  rewarded->Show([this](const EarnedReward& r) { Heard(fmt::format("reward {} {}", r.type, r.amount)); });
  Seconds(10.1);
  EXPECT_EQ(heard.back(), "reward coins 10");
  Seconds(1.0);
  EXPECT_EQ(heard.back(), "closed");

  heard.clear();
  ads.Settings().viewer.manual = true;
  // A fresh ad is needed because the first has been shown.
  LoadRewarded();
  rewarded->Show([this](const EarnedReward&) { Heard("reward"); });
  // Long past the point where the first ad paid out and closed, yet a manual show has done
  // neither.
  Seconds(30);
  EXPECT_THAT(heard, ElementsAre("opened", "impression", "paid 12000 USD"));
  // These calls return whether they took effect: a second reward in the same show gives false, and
  // so does closing when no ad is up.
  EXPECT_TRUE(ads.Click());
  EXPECT_TRUE(ads.EarnReward());
  EXPECT_FALSE(ads.EarnReward());  // once a show
  EXPECT_TRUE(ads.Close());
  EXPECT_FALSE(ads.Close());
  Frames(1);
  EXPECT_THAT(heard, ElementsAre("opened", "impression", "paid 12000 USD", "clicked", "reward", "closed"));
  EXPECT_EQ(on_main_thread, 0);
}

TEST_F(AdsSimulationTest, NothingArrivesForADestroyedAdOrView) {
  ads.Settings().app_effect = AppEffect::None;  // what the SDK reports, with the game running on
  ads.Settings().viewer.manual = true;
  LoadRewarded();
  rewarded->Show([this](const EarnedReward&) { Heard("reward"); });
  Frames(2);
  ASSERT_FALSE(engine.Overlays().All().empty());
  rewarded->Destroy();  // gone from the screen at once, without its events
  EXPECT_TRUE(engine.Overlays().All().empty());
  // With the ad gone there is no show left to reward, so the callback given to `Show` is not
  // called.
  EXPECT_FALSE(ads.EarnReward());

  auto view = AdBannerView::Create("unit-b", AdBannerSize::Banner, AdScreenCorner::TopLeft);
  view->OnBannerAdLoaded.Add([this] { Heard("banner loaded"); });
  view->LoadAd(AdLoadRequest{});
  // Destroyed while its load is still under way. The 2 s that follow outlast a banner load, so a
  // load that survived the view would be heard.
  view->Destroy();
  Seconds(2);
  // Only what happened before `Destroy` is here; there is no closed line, no reward and no banner.
  EXPECT_THAT(heard, ElementsAre("opened", "impression", "paid 12000 USD"));
  EXPECT_TRUE(ads.Banners().empty());
}

// A banner appears by itself once loaded, with no show call, and stays invisible while loading.
TEST_F(AdsSimulationTest, BannerViewsLoadShowHideAndFail) {
  ads.Settings().SetLoad(AdTarget::Parse("unit-broken"), {Outcome::Failure, "Invalid unit"});
  auto top = AdBannerView::Create("unit-top", AdBannerSize::Banner, AdScreenCorner::TopRight);
  auto rect = AdBannerView::Create("unit-broken", AdBannerSize::MediumRectangle, AdScreenCorner::BottomRight);
  top->OnBannerAdLoaded.Add([this] { Heard("top loaded"); });
  rect->OnBannerAdLoadFailed.Add([this](const AdLoadFailure& f) { Heard("rect failed: " + f.message); });
  top->LoadAd({});
  rect->LoadAd({});
  EXPECT_EQ(top->GetStatus(), AdBannerView::Status::Loading);
  EXPECT_FALSE(top->Visible());
  Seconds(1.1);
  EXPECT_THAT(heard, ElementsAre("top loaded", "rect failed: Invalid unit"));
  EXPECT_TRUE(top->Visible());
  top->Hide();
  EXPECT_FALSE(top->Visible());
  EXPECT_EQ(rect->GetStatus(), AdBannerView::Status::Failed);
  // A hidden view and a failed one both remain listed; in the test above it is `Destroy` that
  // takes a view off the list.
  EXPECT_EQ(ads.Banners().size(), 2u);
  EXPECT_EQ(ads.LoadCount(AdFormat::Banner), 2);
}

// Sends the application to the background and back under each notifier timing, and checks where
// the notifier's reports fall among the pause and resume events.
TEST_F(AdsSimulationTest, TheNotifierReportsATripBeforeOrAfterTheApplicationsOwnEvents) {
  std::vector<std::string> app;
  engine.RegisterScene("S", [&](engine::Scene& s) { s.CreateObject("Probe").AddComponent<AppProbe>(&app); });
  engine.LoadSceneNow("S");
  AppVisibilityNotifier::AppStateChanged().Add([&](AppState state) {
    Heard(std::string(AppStateName(state)));
    // The notifier calls off the main thread. Posting puts its report in the same main-thread
    // sequence as the probe's lines, so `app` shows their true order, while `heard` is used for
    // the thread check.
    engine.Post([&app, state] { app.push_back(std::string("notifier ") + std::string(AppStateName(state))); });
  });
  // With Phone the notifier reports fall inside the pause: Background after it starts, Foreground
  // before it ends. Before puts each report ahead of its application event, After puts it behind,
  // and Off sends none.
  const struct {
    NotifierTiming timing;
    std::vector<std::string> order;
  } cases[] = {
      {NotifierTiming::Phone, {"app paused", "notifier Background", "notifier Foreground", "app resumed"}},
      {NotifierTiming::Before, {"notifier Background", "app paused", "notifier Foreground", "app resumed"}},
      {NotifierTiming::After, {"app paused", "notifier Background", "app resumed", "notifier Foreground"}},
      {NotifierTiming::Off, {"app paused", "app resumed"}},
  };
  for (const auto& c : cases) {
    app.clear();
    ads.Settings().notifier = c.timing;
    engine.PostSuspend(true);
    // Lets the outward half arrive in full before the return is posted, so the two cannot mix.
    Frames(2);
    engine.PostSuspend(false);
    Frames(2);
    EXPECT_EQ(app, c.order) << static_cast<int>(c.timing);
  }
  EXPECT_EQ(on_main_thread, 0);
}

// Each effect adds to the one before it: focus alone, then the pause, then the notifier's reports.
// A pause caused by an ad therefore need not reach the notifier.
TEST_F(AdsSimulationTest, TheAppEffectOfAFullScreenAdIsASetting) {
  std::vector<std::string> app;
  engine.RegisterScene("S", [&](engine::Scene& s) { s.CreateObject("Probe").AddComponent<AppProbe>(&app); });
  engine.LoadSceneNow("S");
  AppVisibilityNotifier::AppStateChanged().Add([&](AppState state) {
    engine.Post([&app, state] { app.push_back(std::string("notifier ") + std::string(AppStateName(state))); });
  });
  const struct {
    AppEffect effect;
    std::vector<std::string> order;
  } cases[] = {
      {AppEffect::None, {}},
      {AppEffect::Focus, {"focus lost", "focus gained"}},
      {AppEffect::Pause, {"focus lost", "app paused", "app resumed", "focus gained"}},
      {AppEffect::Background,
       {"focus lost", "app paused", "notifier Background", "notifier Foreground", "app resumed", "focus gained"}},
  };
  for (const auto& c : cases) {
    app.clear();
    ads.Settings().app_effect = c.effect;
    // Every case loads again, since an ad can be shown once only.
    LoadInterstitial();
    Seconds(1.6);
    interstitial->Show();
    // Covers the five seconds of the show and leaves time for the return events before the order
    // is compared.
    Seconds(5.2);
    EXPECT_EQ(app, c.order) << static_cast<int>(c.effect);
  }
}

// The press under the ad is lost, not held back: after the close one more press makes the count 1,
// where a delayed first press would make it 2.
TEST_F(AdsSimulationTest, APressWhileAnAdCoversTheScreenReachesNothing) {
  int presses = 0;
  struct Pressable : engine::SceneBehaviour {
    explicit Pressable(int* n) : n_(n) {}
    void OnPointerDown(const engine::PointerEvent&) override { ++*n_; }
    int* n_;
  };
  engine.RegisterScene("S", [&](engine::Scene& s) {
    engine::SceneObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::SceneObject& pad = canvas.CreateChild("Pad");
    // The pad spans 0 to 100 both ways, so the presses at 10, 10 would hit it if no ad were in the
    // way.
    pad.AddComponent<engine::ScreenRect>(0, 0, 100, 100);
    pad.AddComponent<Pressable>(&presses);
  });
  engine.LoadSceneNow("S");
  // Keeps the ad up until the test closes it.
  ads.Settings().viewer.manual = true;
  LoadInterstitial();
  Seconds(1.6);
  interstitial->Show();
  Frames(2);
  engine.PostPointer({engine::PointerPhase::Press, 10, 10});
  Frames(1);
  EXPECT_EQ(presses, 0);
  // The close works at once: the press posted straight after it, with no frame between, gets
  // through.
  ads.Close();
  engine.PostPointer({engine::PointerPhase::Press, 10, 10});
  Frames(1);
  EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace platform::testing
