/*
 * Runs the ads gate through simulated time and checks when it starts the SDK, when it holds back
 * and what makes it try again. StartGate builds a scene whose ads object stays inactive until the
 * gate activates it; that activation starts the SDK, whose adapters report later still. Tests set
 * the remote switch, network and device settings first, then load the scene and step the clock
 * past the half-second decision. The initialized flag is static and outlives scenes, so the
 * fixture's process reset is what separates one test from the next.
 */
#include "ads/gate/AdsInitializer.h"
#include "ads/gate/Ads_SDK_Manage.h"
#include "ads/remote/Nimbus_Remote_Data.h"
#include "AdsFixture.h"
#include "scenes/SceneCatalog.h"

#include <gtest/gtest.h>

namespace ads {
namespace {

using R = Nimbus_Remote_Data;

class AdsGateTest : public testing::AdsFixture {
 protected:
  // A scene with a gate and its inactive ads object (or none assigned).
  void StartGate(bool assign = true, std::string name = "Gate") {
    Load(name, [this, assign](engine::Scene& scene) {
      engine::SceneObject& adsObject = scene.CreateObject("AdsSDK");
      // Inactive from the start, so the AdsInitializer begins its work only once the gate
      // activates the object.
      adsObject.SetActive(false);
      adsObject.AddComponent<AdsInitializer>();
      Ads_SDK_Manage& gate = scene.CreateObject("Gate").AddComponent<Ads_SDK_Manage>();
      if (assign) gate.SetAdsObject(adsObject);
      // Each StartGate overwrites the handle, so after a second scene it refers to that scene's
      // ads object.
      ads_object = engine::Handle<engine::SceneObject>(adsObject);
    });
  }
  // The handle is tested before use, so a missing object counts as inactive.
  bool AdsObjectActive() const { return ads_object && ads_object->ActiveSelf(); }

  engine::Handle<engine::SceneObject> ads_object;
};

TEST_F(AdsGateTest, DecidesHalfASecondAfterItsFirstFrameAndStartsTheSdk) {
  R::adsFunctionaltyAndroid = true;
  StartGate();
  EXPECT_TRUE(Ads_SDK_Manage::GetInstance());
  Seconds(0.45);
  EXPECT_FALSE(Ads_SDK_Manage::isAdsInitialize);
  // 0.45 s and 0.1 s make 0.55 s, just past the half-second wait, while the check before it fell
  // just short.
  Seconds(0.1);
  EXPECT_TRUE(Ads_SDK_Manage::isAdsInitialize);
  EXPECT_TRUE(AdsObjectActive());
  EXPECT_TRUE(Ads_SDK_Manage::AreAdsReady());
  EXPECT_TRUE(log.Contains("Ads SDK initialized successfully in scene: Gate"));
  EXPECT_TRUE(log.Contains("Post-initialization setup completed"));
  // The flag says the object was activated; the adapters report afterwards, on the main thread.
  EXPECT_FALSE(log.Contains("Adapter:"));
  Seconds(1);
  EXPECT_TRUE(log.Contains("Adapter: PrimaryNetworkAdapter is initialized."));
  EXPECT_EQ(device.Ads().InitializationCount(), 1);
}

TEST_F(AdsGateTest, AdaptersAreLoggedByState) {
  device.Ads().Settings().adapters = {{"Alpha", platform::AdapterState::Ready},
                                      {"Beta", platform::AdapterState::NotReady}};
  R::adsFunctionaltyAndroid = true;
  StartGate();
  Seconds(2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Adapter: Alpha is initialized."));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Adapter: Beta not ready."));
}

// The switch is off after the process reset, so the gate logs once and gives up. Unlike the
// offline case there is no timed retry: 20 more seconds add no second line, and only a resume
// makes it look at the switch again.
TEST_F(AdsGateTest, SwitchedOffItStopsUntilAResume) {
  StartGate();
  Seconds(1);
  EXPECT_TRUE(log.Contains("Ads functionality disabled for current platform"));
  EXPECT_FALSE(Ads_SDK_Manage::isAdsInitialize);
  EXPECT_FALSE(AdsObjectActive());
  Seconds(20);
  EXPECT_EQ(LinesWith("Ads functionality disabled for current platform"), 1);

  // Switched on before the pause, so the next check shows that suspending alone does not start ads
  // even though they are now allowed.
  R::adsFunctionaltyAndroid = true;
  engine.PostSuspend(true);
  Seconds(1);
  EXPECT_FALSE(Ads_SDK_Manage::isAdsInitialize) << "a pause starts nothing";
  engine.PostSuspend(false);
  Seconds(1);
  EXPECT_TRUE(log.Contains("App resumed, checking ads initialization..."));
  EXPECT_TRUE(Ads_SDK_Manage::isAdsInitialize);

  // A resume with the flag set starts nothing.
  log.Clear();
  engine.PostSuspend(false);
  Seconds(1);
  EXPECT_FALSE(log.Contains("App resumed"));
}

TEST_F(AdsGateTest, OfflineItRetriesEveryFiveSecondsAndStandsStillAtTimeScaleZero) {
  R::adsFunctionaltyAndroid = true;
  Offline();
  StartGate();
  // The first decision falls at about 0.5 s and the retry at about 5.5 s. The checks at 0.6 s and
  // 5.6 s therefore see one warning, then one retry and a second warning.
  Seconds(0.6);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No internet connection available, ads initialization skipped"));
  Seconds(5);
  EXPECT_EQ(LinesWith("Retrying ads initialization..."), 1);
  EXPECT_EQ(LinesWith("No internet connection available, ads initialization skipped"), 2);
  engine.GetClock().SetTimeScale(0);
  // Thirty seconds would hold six retries if the wait ran on real time; with time scale zero the
  // count stays at one.
  Seconds(30);
  EXPECT_EQ(LinesWith("Retrying ads initialization..."), 1);
  engine.GetClock().SetTimeScale(1);
  Online();
  // Game time stood at 5.6 s during the freeze, so five more seconds reach 10.6 s and pass the
  // retry due at about 10.5 s.
  Seconds(5);
  EXPECT_EQ(LinesWith("Retrying ads initialization..."), 2);
  EXPECT_TRUE(Ads_SDK_Manage::isAdsInitialize);
  EXPECT_TRUE(AdsObjectActive());
  // Four more intervals without a retry show that success ends the chain.
  Seconds(20);
  EXPECT_EQ(LinesWith("Retrying ads initialization..."), 2);
}

TEST_F(AdsGateTest, AnUnassignedAdsObjectIsAnErrorWithNoRetry) {
  R::adsFunctionaltyAndroid = true;
  StartGate(false);
  // Ten seconds would cover a retry after five, so a single error line proves that none was
  // scheduled. The resume below runs the check again and logs the second.
  Seconds(10);
  EXPECT_EQ(LinesWith("intializeAdsSDK SceneObject is null! Please assign it in the inspector."), 1);
  EXPECT_FALSE(Ads_SDK_Manage::isAdsInitialize);
  engine.PostSuspend(false);
  Seconds(1);
  EXPECT_EQ(LinesWith("intializeAdsSDK SceneObject is null!"), 2);
}

TEST_F(AdsGateTest, ALaterGateOnlyActivatesItsOwnAdsObjectAndTheFlagOutlivesTheGate) {
  R::adsFunctionaltyAndroid = true;
  StartGate(true, "First");
  Seconds(1);
  ASSERT_TRUE(Ads_SDK_Manage::isAdsInitialize);

  // Neither the switch nor the network is tested once the flag is set.
  R::adsFunctionaltyAndroid = false;
  Offline();
  StartGate(true, "Second");
  EXPECT_TRUE(log.Contains("Ads_SDK_Manage destroyed"));
  EXPECT_TRUE(Ads_SDK_Manage::isAdsInitialize);
  Seconds(1);
  EXPECT_TRUE(log.Contains("Ads SDK already initialized globally, checking current scene..."));
  EXPECT_TRUE(log.Contains("Activating ads in current scene..."));
  EXPECT_TRUE(AdsObjectActive());
  // The flag is shared but the ads object is not: each scene's own initializer asks the SDK to
  // start, hence two.
  EXPECT_EQ(device.Ads().InitializationCount(), 2);

  engine.RegisterScene("Empty", [](engine::Scene&) {});
  engine.LoadSceneNow("Empty");
  EXPECT_FALSE(Ads_SDK_Manage::Instance);
  EXPECT_TRUE(Ads_SDK_Manage::isAdsInitialize);
  // Readiness needs a live gate as well as the flag, so it is false here although the flag is
  // still set.
  EXPECT_FALSE(Ads_SDK_Manage::AreAdsReady());
  EXPECT_EQ(Ads_SDK_Manage::GetInstance(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Ads_SDK_Manage instance is not available in current scene"));
}

TEST_F(AdsGateTest, DisableAndForceRetryClearTheFlag) {
  R::adsFunctionaltyAndroid = true;
  StartGate();
  Seconds(1);
  Ads_SDK_Manage* gate = Ads_SDK_Manage::GetInstance();
  ASSERT_TRUE(gate);
  gate->DisableAds();
  EXPECT_FALSE(Ads_SDK_Manage::isAdsInitialize);
  EXPECT_FALSE(AdsObjectActive());
  // No time is stepped after this call, so the forced retry must decide within the call and not
  // after the usual half second.
  gate->ForceRetryAdsInitialization();
  EXPECT_TRUE(log.Contains("Force retrying ads initialization..."));
  EXPECT_TRUE(Ads_SDK_Manage::isAdsInitialize);
  EXPECT_TRUE(AdsObjectActive());
}

TEST_F(AdsGateTest, AnInitialisationCallbackForADestroyedInitializerIsDropped) {
  R::adsFunctionaltyAndroid = true;
  // The request goes out at about 0.5 s and its answer is due at about 2.5 s. The scene is
  // replaced at 1 s and the run goes on to 4 s, so the answer arrives after its receiver is gone.
  device.Ads().Settings().initialization_latency = 2;
  StartGate();
  Seconds(1);
  ASSERT_TRUE(Ads_SDK_Manage::isAdsInitialize);
  engine.RegisterScene("Empty", [](engine::Scene&) {});
  engine.LoadSceneNow("Empty");
  Seconds(3);
  EXPECT_FALSE(log.Contains("Adapter:"));
}

// The game's scenes: a slow fetch leaves ads off in the boot scene, and the splash's gate
// starts them.
TEST_F(AdsGateTest, ASlowFetchLeavesAdsOffInTheBootSceneAndTheNextGateStartsThem) {
  scenes::RegisterGameScenes(engine);
  // The boot gate decides at about 0.5 s, a second before the fetch can deliver the switch. By 2.4
  // s the switch is on, but that gate does not look again.
  cloud.Settings().fetch_latency = 1.5;
  engine.LoadSceneNow("LoadData");
  Seconds(2.4);
  EXPECT_TRUE(log.Contains("Ads functionality disabled for current platform"));
  EXPECT_TRUE(R::adsFunctionaltyAndroid);
  EXPECT_FALSE(Ads_SDK_Manage::isAdsInitialize);
  // This reaches 3.1 s. The splash gate needs its own half second, so the splash must have loaded
  // by about 2.6 s.
  Seconds(0.7);
  EXPECT_EQ(engine.ActiveSceneName(), "Splash");
  EXPECT_TRUE(Ads_SDK_Manage::isAdsInitialize);
  EXPECT_TRUE(log.Contains("Ads SDK initialized successfully in scene: Splash"));
}

}  // namespace
}  // namespace ads
