/*
 * Decides once per attempt whether the scene's ads object may be activated, and records the result
 * in a process-wide flag that the other ad code reads. Start and a resume both reach ManageAds
 * through DelayedManageAds, while an offline decision reaches it again through RetryManageAds. Two
 * flags steer it: isInitializing keeps decisions from overlapping, and isAdsInitialize sends later
 * decisions down a shorter path. Each way out of a decision has to clear isInitializing, or no
 * later decision could run.
 */
#include "ads/gate/Ads_SDK_Manage.h"

#include "ads/common/Guarded.h"
#include "ads/remote/Nimbus_Remote_Data.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/ProcessWideReset.h"
#include "engine/log/Log.h"

#include <exception>

namespace ads {

using engine::Log;
using engine::RoutineWait;

namespace {
constexpr double kDecisionDelaySeconds = 0.5;
constexpr double kOfflineRetrySeconds = 5.0;
}  // namespace

bool Ads_SDK_Manage::isAdsInitialize = false;
engine::Handle<Ads_SDK_Manage> Ads_SDK_Manage::Instance;

namespace {
// Puts the gate's statics back to their starting values when the reset runs. A static added to the
// class needs its own line here, or it would carry its value over.
const engine::ProcessWideReset kFreshGate("the ads gate's flag and Instance", [] {
  Ads_SDK_Manage::isAdsInitialize = false;
  Ads_SDK_Manage::Instance.Reset();
});
}  // namespace

void Ads_SDK_Manage::OnCreated() { Instance = engine::Handle<Ads_SDK_Manage>(this); }

void Ads_SDK_Manage::Start() {
  Guarded("Error in Ads_SDK_Manage Start: ", [&] { StartRoutine(DelayedManageAds(), "DelayedManageAds"); });
}

// Serves the first decision and the one after a resume. It ends after a single call of ManageAds;
// only the offline branch there schedules another.
engine::TimedRoutine Ads_SDK_Manage::DelayedManageAds() {
  co_await RoutineWait::EndOfFrame();
  co_await RoutineWait::Seconds(kDecisionDelaySeconds);
  ManageAds();
}

void Ads_SDK_Manage::ManageAds() {
  // Turns away a nested call, such as one made by a behaviour that is created while SetActive runs
  // inside InitializeAdsSDK.
  if (isInitializing) {
    Log::Info("Ads initialization already in progress");
    return;
  }
  try {
    isInitializing = true;
    if (isAdsInitialize) {
      // Neither the switch nor the network is tested: the SDK was started in an earlier scene.
      Log::Info("Ads SDK already initialized globally, checking current scene...");
      // An object that is already active is left alone, and a scene with none assigned passes
      // without an error.
      engine::SceneObject* ads = intializeAdsSDK.Get();
      if (ads && !ads->ActiveInHierarchy()) {
        Log::Info("Activating ads in current scene...");
        ads->SetActive(true);
      }
    } else if (ShouldInitializeAds()) {
      if (IsInternetAvailable()) {
        // InitializeAdsSDK clears isInitializing on its null, success and failure paths, so this
        // branch returns without doing so.
        InitializeAdsSDK();
        return;
      }
      Log::Warning("No internet connection available, ads initialization skipped");
      // Cleared before the wait begins: RetryManageAds calls ManageAds again, and that call would
      // return at once if the flag were still set.
      isInitializing = false;
      StartRoutine(RetryManageAds(), "RetryManageAds");
      return;
    } else {
      Log::Info("Ads functionality disabled for current platform");
    }
    isInitializing = false;
  } catch (const std::exception& e) {
    Log::Error("Error in ManageAds: {}", e.what());
    isInitializing = false;
  }
}

// False until RemoteAdsManager applies a configuration or its fallback, so a decision taken
// earlier than that ends in the disabled branch.
bool Ads_SDK_Manage::ShouldInitializeAds() const { return Nimbus_Remote_Data::adsFunctionaltyAndroid; }

bool Ads_SDK_Manage::IsInternetAvailable() const {
  try {
    return engine::Application::InternetReachability() != engine::ReachabilityStatus::NotReachable;
  } catch (const std::exception& e) {
    Log::Error("Error checking internet connectivity: {}", e.what());
    return false;
  }
}

void Ads_SDK_Manage::InitializeAdsSDK() {
  engine::SceneObject* ads = intializeAdsSDK.Get();
  if (!ads) {
    Log::Error("intializeAdsSDK SceneObject is null! Please assign it in the inspector.");
    isInitializing = false;
    return;
  }
  try {
    // Creates the behaviours on the ads object at once; their Starts come later, with the
    // flag already set.
    ads->SetActive(true);
    // Both flags change only after SetActive has returned, so code that runs during the activation
    // still sees the SDK as not started.
    isInitializing = false;
    isAdsInitialize = true;
    Log::Info("Ads SDK initialized successfully in scene: {}", engine::SceneLoader::ActiveSceneName());
    OnAdsInitialized();
  } catch (const std::exception& e) {
    Log::Error("Error initializing ads SDK: {}", e.what());
    isInitializing = false;
    // Cleared whichever line threw, so the next decision takes the full start-up path again and
    // tests the switch and the network.
    isAdsInitialize = false;
  }
}

void Ads_SDK_Manage::OnAdsInitialized() {
  Guarded("Error in post-initialization: ", [] { Log::Info("Post-initialization setup completed"); });
}

engine::TimedRoutine Ads_SDK_Manage::RetryManageAds() {
  // Each offline decision starts one new routine, so the attempts form a chain: after an offline
  // decision at 0.5 s the next ones come at about 5.5 s and 10.5 s.
  co_await RoutineWait::Seconds(kOfflineRetrySeconds);
  // The routine ends with its gate, so reaching here means the gate still exists.
  if (!engine::Application::IsPlaying()) co_return;
  Log::Info("Retrying ads initialization...");
  ManageAds();
}

void Ads_SDK_Manage::OnSuspend(bool paused) {
  if (paused) return;
  Guarded("Error in OnSuspend: ", [&] {
    // A resume matters only while ads are not started, for example when the switch was off at the
    // first decision and has come on since.
    if (isAdsInitialize || isInitializing) return;
    Log::Info("App resumed, checking ads initialization...");
    StartRoutine(DelayedManageAds(), "DelayedManageAds");
  });
}

void Ads_SDK_Manage::OnTeardown() {
  Guarded("Error in OnTeardown: ", [&] {
    StopAllRoutines();
    // A later scene's gate may already have taken Instance when this one goes. The comparison
    // keeps this teardown from clearing the newer gate's handle.
    if (Instance == engine::Handle<Ads_SDK_Manage>(this)) Instance.Reset();
    // The flag keeps its value: the SDK stays started for the process.
    Log::Info("Ads_SDK_Manage destroyed");
  });
}

void Ads_SDK_Manage::ForceRetryAdsInitialization() {
  Guarded("Error in force retry: ", [&] {
    Log::Info("Force retrying ads initialization...");
    // Both flags go down first: isInitializing would turn ManageAds away, and isAdsInitialize
    // would send it to the branch that tests neither switch nor network.
    isInitializing = false;
    isAdsInitialize = false;
    ManageAds();
  });
}

void Ads_SDK_Manage::DisableAds() {
  Guarded("Error disabling ads: ", [&] {
    if (engine::SceneObject* ads = intializeAdsSDK.Get()) ads->SetActive(false);
    isInitializing = false;
    isAdsInitialize = false;
    Log::Info("Ads disabled successfully");
  });
}

bool Ads_SDK_Manage::AreAdsReady() {
  bool ready = false;
  // Needs a living gate besides the flag, so a scene without one answers no even though the SDK
  // has been started.
  Guarded("Error checking ads ready status: ", [&] { ready = isAdsInitialize && Instance.Get() != nullptr; });
  return ready;
}

Ads_SDK_Manage* Ads_SDK_Manage::GetInstance() {
  Ads_SDK_Manage* gate = nullptr;
  Guarded("Error getting instance: ", [&] {
    gate = Instance.Get();
    if (!gate) Log::Warning("Ads_SDK_Manage instance is not available in current scene");
  });
  return gate;
}

const engine::MethodTable& Ads_SDK_Manage::ExposedMethods() const {
  static const engine::MethodTable table = engine::MethodTable(&SceneBehaviour::BaseMethods())
                                               .Method("ManageAds", &Ads_SDK_Manage::ManageAds)
                                               .Method("ForceRetryAdsInitialization",
                                                       &Ads_SDK_Manage::ForceRetryAdsInitialization)
                                               .Method("DisableAds", &Ads_SDK_Manage::DisableAds);
  return table;
}

}  // namespace ads
