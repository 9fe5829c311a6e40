/*
 * Fetches the remote ad configuration and copies it into Nimbus_Remote_Data and the preference
 * store. A routine started on creation checks the network, starts the cloud services, signs in,
 * subscribes to the fetch event and then fetches. The values arrive only through that event, in
 * SetAdsFunctionalty; the fetch routine itself just logs how its task ended. Failed starts and
 * failed responses are retried from one shared counter, and when it is used up, or the device is
 * offline at the start, a fallback switches ads and banners on unless a remote configuration was
 * already applied in this process.
 */
#include "ads/remote/RemoteAdsManager.h"

#include "ads/remote/LogText.h"
#include "ads/remote/Nimbus_Remote_Data.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/ProcessWideReset.h"
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"

#include <exception>

namespace ads {

using engine::Log;
using engine::RoutineWait;
using platform::CloudAuthService;
using platform::RemoteConfigClient;
using platform::RemoteConfigStatus;

namespace {
constexpr double kFallbackSettleSeconds = 0.1;

// The flag outlives any single manager, so it needs this reset; otherwise HandleOfflineModeRoutine
// would go on keeping a record that has itself been reset.
const engine::ProcessWideReset kFreshApplied("whether a remote configuration was applied",
                                             [] { RemoteAdsManager::configAppliedInProcess = false; });

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// Polls a cloud task at once, then once per frame, until it has completed (or faulted).
engine::TimedRoutine Completion(platform::PendingTask task) {
  while (!task.IsCompleted()) co_await RoutineWait::NextFrame();
}
}  // namespace

void RemoteAdsManager::OnCreated() { StartRoutine(InitializeRemoteConfigRoutine(), "InitializeRemoteConfigRoutine"); }

bool RemoteAdsManager::IsInternetAvailable() const {
  // The cheap answer comes first: with no network at all the client is not asked.
  if (engine::Application::InternetReachability() == engine::ReachabilityStatus::NotReachable) return false;
  RemoteConfigClient* client = RemoteConfigClient::Instance();
  // Without a client there is no check to ask; reachability has already said yes.
  if (!client) return true;
  try {
    return client->CheckForInternetConnection();
  } catch (const std::exception&) {
    // A check that throws is not taken as being offline. Reachability is read afresh and decides,
    // since it may have changed since the first test.
    return engine::Application::InternetReachability() != engine::ReachabilityStatus::NotReachable;
  }
}

engine::TimedRoutine RemoteAdsManager::InitializeRemoteConfigRoutine() {
  // One frame passes before any cloud work, so creating the manager does not itself touch the
  // network.
  co_await RoutineWait::NextFrame();
  if (IsInternetAvailable()) {
    co_await InitializeServicesRoutine();
    // InitializeServicesRoutine returns no result, so isInitialized is how its caller learns
    // whether it succeeded.
    if (isInitialized) co_return;
    Log::Error("RemoteAdsManager initialization failed");
    co_await HandleInitializationErrorRoutine();
  } else {
    Log::Warning("No internet connection available for Remote Config");
    co_await HandleOfflineModeRoutine();
  }
}

engine::TimedRoutine RemoteAdsManager::InitializeServicesRoutine() {
  // Makes a repeated call harmless to the state: services, sign-in and subscription are not gone
  // through a second time.
  if (isInitialized) {
    Log::Info("Remote Config already initialized");
    co_return;
  }
  Log::Info("Initializing Nimbus Services...");
  const platform::PendingTask init = platform::CloudServices::InitializeAsync();
  co_await Completion(init);
  // Completion ends for a faulted task just as for a successful one, so each caller has to test
  // IsFaulted afterwards.
  if (init.IsFaulted()) {
    Log::Error("Nimbus Services initialization failed: {}", init.InnermostErrorMessage());
    co_return;
  }
  Log::Info("Nimbus Services initialized successfully");
  co_await AuthenticateUserRoutine();

  CloudAuthService* auth = CloudAuthService::Instance();
  // AuthenticateUserRoutine reports nothing back, so the outcome is read from the service. This
  // one test covers a missing service, a failed sign-in and a user who was signed in before.
  if (auth && auth->IsSignedIn()) {
    // Subscribed before the fetch starts, because the values come only through the event and a
    // response that arrived earlier would be missed.
    SetupRemoteConfigListener();
    co_await FetchRemoteConfigRoutine();
    // Initialised whatever the fetch gave: its result comes through the listener.
    isInitialized = true;
    Log::Info("Remote Config initialization completed");
  } else {
    Log::Error("Authentication failed");
  }
}

engine::TimedRoutine RemoteAdsManager::AuthenticateUserRoutine() {
  CloudAuthService* auth = CloudAuthService::Instance();
  if (!auth) {
    Log::Error("SignInService Instance is null");
    co_return;
  }
  // Lets a retried initialization pass through here without signing in twice.
  if (auth->IsSignedIn()) {
    Log::Info("User already authenticated");
    co_return;
  }
  Log::Info("Signing in anonymously...");
  const platform::PendingTask signIn = auth->SignInAnonymouslyAsync();
  co_await Completion(signIn);
  if (signIn.IsFaulted()) {
    Log::Error("Authentication failed: {}", signIn.InnermostErrorMessage());
  } else {
    Log::Info("User authenticated successfully");
  }
}

void RemoteAdsManager::SetupRemoteConfigListener() {
  RemoteConfigClient* client = RemoteConfigClient::Instance();
  if (!client) {
    Log::Error("SettingsFeed Instance is null");
    return;
  }
  // Exactly one subscription however often this runs.
  if (listener_) client->RemoveFetchCompleted(*listener_);
  // The callback holds a handle and not a bare pointer, so a response that arrives after the
  // manager is gone finds null and is dropped. The returned id is kept for the removal above and
  // for the one in OnTeardown.
  listener_ = client->AddFetchCompleted(
      [self = engine::Handle<RemoteAdsManager>(this)](const platform::RemoteConfigResponse& response) {
        if (RemoteAdsManager* manager = self.Get()) {
          manager->SetAdsFunctionalty(response);
        } else {
          Log::Warning("RemoteAdsManager destroyed, ignoring config response");
        }
      });
  Log::Info("Remote Config listener setup completed");
}

engine::TimedRoutine RemoteAdsManager::FetchRemoteConfigRoutine() {
  RemoteConfigClient* client = RemoteConfigClient::Instance();
  if (!client) {
    Log::Error("SettingsFeed Instance is null");
    co_return;
  }
  Log::Info("Fetching remote configuration...");
  const platform::PendingTask fetch = client->FetchConfigsAsync(userAttributes{}, appAttributes{});
  co_await Completion(fetch);
  // A fault is only logged at this point. Retries start from the status that SetAdsFunctionalty
  // receives, not from this task.
  if (fetch.IsFaulted()) {
    Log::Error("Remote Config fetch failed: {}", fetch.InnermostErrorMessage());
  } else {
    Log::Info("Remote Config fetch completed");
  }
}

void RemoteAdsManager::SetAdsFunctionalty(const platform::RemoteConfigResponse& response) {
  // A second guard behind the listener's handle check, for a manager that has been torn down while
  // its handle still resolves.
  if (hasBeenDestroyed) {
    Log::Warning("RemoteAdsManager destroyed, ignoring config response");
    return;
  }
  if (response.status != RemoteConfigStatus::Success) {
    Log::Error("Remote Config fetch failed with status: {}", platform::RemoteConfigStatusName(response.status));
    // Started and not awaited, because this is a plain callback and not a routine.
    // HandleConfigErrorRoutine fetches again, and the next response comes back to this method, so
    // the two together form the retry loop.
    StartRoutine(HandleConfigErrorRoutine(), "HandleConfigErrorRoutine");
    return;
  }
  RemoteConfigClient* client = RemoteConfigClient::Instance();
  // Tested before any setter runs: without an AppConfig the getters would return their defaults,
  // and the setters would overwrite a good record with them.
  if (!client || !client->AppConfig()) {
    Log::Error("SettingsFeed appConfig is null");
    StartRoutine(HandleConfigErrorRoutine(), "HandleConfigErrorRoutine");
    return;
  }
  Log::Info("Setting ads functionality from remote config...");
  SetAppIDs();
  SetAdsFunctionalityFlags();
  SetBannerControlFlags();
  SetInterstitialControlFlags();
  SetRewardedControlFlags();
  SetAppOpenControlFlags();
  SetAdUnitIDs();
  // Set only once the whole record has been written. This flag stops the fetch on resume, while
  // configAppliedInProcess tells a manager created later in the same process not to put the
  // fallback over these values.
  isConfigFetched = true;
  configAppliedInProcess = true;
  Log::Info("Ads functionality configured successfully from remote config");
}

void RemoteAdsManager::SetAppIDs() {
  const std::string android = GetSafeString("Android_App_ID", "");
  const std::string ios = GetSafeString("IOS_App_ID", "");
  // An empty remote value keeps whatever the store already holds. The value is stored as
  // received; only its log line is escaped.
  if (!android.empty()) {
    engine::Preferences().SetString("Android_App_ID", android);
    Log::Info("Android App ID set: {}", LogText(android));
  }
  if (!ios.empty()) {
    engine::Preferences().SetString("IOS_App_ID", ios);
    Log::Info("iOS App ID set: {}", LogText(ios));
  }
}

void RemoteAdsManager::SetAdsFunctionalityFlags() {
  // The default is false, so a switch that the configuration does not contain comes out off.
  Nimbus_Remote_Data::adsFunctionaltyAndroid = GetSafeBool("Android_AdsFunctionality", false);
  Nimbus_Remote_Data::adsFunctionaltyIOS = GetSafeBool("IOS_AdsFunctionality", false);
  Log::Info("Android Ads Functionality: {}", TrueFalse(Nimbus_Remote_Data::adsFunctionaltyAndroid));
  Log::Info("iOS Ads Functionality: {}", TrueFalse(Nimbus_Remote_Data::adsFunctionaltyIOS));
}

void RemoteAdsManager::SetBannerControlFlags() {
  // These assignments also replace what the offline fallback set: banners it had switched on go
  // off again when the response does not enable them.
  Nimbus_Remote_Data::AndroidBannerControl = GetSafeBool("Android_Banner_Control", false);
  Nimbus_Remote_Data::IOSBannerControl = GetSafeBool("IOS_Banner_Control", false);
}

void RemoteAdsManager::SetInterstitialControlFlags() {
  Nimbus_Remote_Data::AndroidInterstitialControl = GetSafeBool("Android_Interstitial_Control", false);
  Nimbus_Remote_Data::IOSInterstitialControl = GetSafeBool("IOS_Interstitial_Control", false);
}

void RemoteAdsManager::SetRewardedControlFlags() {
  Nimbus_Remote_Data::AndroidRewardedControl = GetSafeBool("Android_Rewarded_Control", false);
  Nimbus_Remote_Data::IOSRewardedControl = GetSafeBool("IOS_Rewarded_Control", false);
}

void RemoteAdsManager::SetAppOpenControlFlags() {
  Nimbus_Remote_Data::AndroidAppOpenControl = GetSafeBool("Android_AppOpen_Control", false);
  Nimbus_Remote_Data::IOSAppOpenControl = GetSafeBool("IOS_AppOpen_Control", false);
}

void RemoteAdsManager::SetAdUnitIDs() {
  using R = Nimbus_Remote_Data;
  // Unlike SetAppIDs, these lines assign whatever comes back, so an id whose remote value has been
  // removed does not keep its earlier value.
  R::Android_Admob_Banner_ID = GetSafeString("Android_Banner", "");
  R::Android_Admob_Banner2_ID = GetSafeString("Android_Banner_2", "");
  R::Android_Admob_Banner_Medium_ID = GetSafeString("Android_Banner_Medium", "");
  R::IOS_Admob_Banner_ID = GetSafeString("IOS_Banner", "");
  R::IOS_Admob_Banner2_ID = GetSafeString("IOS_Banner_2", "");
  R::IOS_Admob_Banner_Medium_ID = GetSafeString("IOS_Banner_Medium", "");
  R::Android_Admob_Rewarded_ID = GetSafeString("Android_Rewarded", "");
  R::IOS_Admob_Rewarded_ID = GetSafeString("IOS_Rewarded", "");
  R::Android_Admob_Interstitial_ID = GetSafeString("Android_Interstitial", "");
  R::IOS_Admob_Interstitial_ID = GetSafeString("IOS_Interstitial", "");
  R::Android_Admob_AppOpen_ID = GetSafeString("Android_AppOpen", "");
  R::IOS_Admob_AppOpen_ID = GetSafeString("IOS_AppOpen", "");
  Log::Info("All ad unit IDs configured successfully");
}

std::string RemoteAdsManager::GetSafeString(std::string_view key, std::string_view defaultValue) const {
  // The client is looked up on every call, so a configuration that has gone since the caller's own
  // check yields the default and not a null dereference.
  const RemoteConfigClient* client = RemoteConfigClient::Instance();
  if (!client || !client->AppConfig()) {
    Log::Warning("AppConfig is null, returning default for key: {}", key);
    return std::string(defaultValue);
  }
  std::string value = client->AppConfig()->GetString(key, defaultValue);
  // An empty remote string counts as a missing one and gives the caller's default.
  return value.empty() ? std::string(defaultValue) : value;
}

bool RemoteAdsManager::GetSafeBool(std::string_view key, bool defaultValue) const {
  const RemoteConfigClient* client = RemoteConfigClient::Instance();
  if (!client || !client->AppConfig()) {
    Log::Warning("AppConfig is null, returning default for key: {}", key);
    return defaultValue;
  }
  return client->AppConfig()->GetBool(key, defaultValue);
}

engine::TimedRoutine RemoteAdsManager::HandleConfigErrorRoutine() {
  // The counter goes up before the wait. If the limit were 3, the first three failed responses
  // would each lead to a new fetch, and the fourth would go to the fallback.
  if (currentRetryCount < maxRetryAttempts && !hasBeenDestroyed) {
    ++currentRetryCount;
    Log::Info("Retrying config fetch... Attempt {}/{}", currentRetryCount, maxRetryAttempts);
    co_await RoutineWait::Seconds(retryDelay);
    // A fetch that fails again comes back through the event, which starts this routine anew.
    co_await FetchRemoteConfigRoutine();
  } else {
    Log::Error("Max retry attempts reached for config fetch. Using fallback configuration.");
    co_await HandleOfflineModeRoutine();
  }
}

engine::TimedRoutine RemoteAdsManager::HandleInitializationErrorRoutine() {
  // Draws on the same counter as HandleConfigErrorRoutine, so attempts spent here are not
  // available to later fetches. If the limit were 3 and two were used here, one fetch retry would
  // remain.
  while (currentRetryCount < maxRetryAttempts && !hasBeenDestroyed) {
    ++currentRetryCount;
    Log::Info("Retrying initialization... Attempt {}/{}", currentRetryCount, maxRetryAttempts);
    co_await RoutineWait::Seconds(retryDelay);
    // Runs the whole sequence again from the cloud services onward, since the earlier attempt may
    // have stopped at any step.
    co_await InitializeServicesRoutine();
    if (isInitialized) co_return;
  }
  Log::Error("Max retry attempts reached or object destroyed. Using fallback configuration.");
  co_await HandleOfflineModeRoutine();
}

engine::TimedRoutine RemoteAdsManager::HandleOfflineModeRoutine() {
  Log::Info("Setting up fallback configuration for offline mode...");
  // Values from a real response take precedence, even when an earlier manager applied them: the
  // fallback could switch on banners that the remote configuration had switched off.
  if (configAppliedInProcess) {
    Log::Info("Keeping the remote configuration applied earlier in this run");
  } else {
    // Ads and banners on; every other switch and every identifier keeps its value.
    Nimbus_Remote_Data::adsFunctionaltyAndroid = true;
    Nimbus_Remote_Data::adsFunctionaltyIOS = true;
    Nimbus_Remote_Data::AndroidBannerControl = true;
    Nimbus_Remote_Data::IOSBannerControl = true;
    Log::Info("Fallback configuration applied successfully");
  }
  // Waited on both branches, so a routine that awaits this one continues 0.1 s later whether or
  // not the fallback was written.
  co_await RoutineWait::Seconds(kFallbackSettleSeconds);
}

void RemoteAdsManager::OnSuspend(bool paused) {
  // The fallback leaves isConfigFetched clear, so a manager that runs on it still asks again at
  // each resume; a successful response ends that.
  if (paused || hasBeenDestroyed || isConfigFetched) return;
  // The counter is not reset; the result arrives only through the listener, if there is one.
  Log::Info("App resumed, retrying config fetch...");
  StartRoutine(FetchRemoteConfigRoutine(), "FetchRemoteConfigRoutine");
}

void RemoteAdsManager::ForceRefreshConfig() {
  if (hasBeenDestroyed) {
    Log::Warning("Cannot refresh config - object destroyed");
    return;
  }
  Log::Info("Force refreshing remote configuration...");
  // Gives the refresh a full set of retries. Without this, a refresh made after the attempts were
  // used up would go to the fallback on its first failed response.
  currentRetryCount = 0;
  StartRoutine(FetchRemoteConfigRoutine(), "FetchRemoteConfigRoutine");
}

void RemoteAdsManager::OnTeardown() {
  // Raised before the listener is removed, so a response or a retry loop that still runs from here
  // on sees it and stops.
  hasBeenDestroyed = true;
  if (RemoteConfigClient* client = RemoteConfigClient::Instance(); client && listener_) {
    client->RemoveFetchCompleted(*listener_);
    // The id is forgotten once removed, so a repeated teardown does not remove it twice.
    listener_.reset();
  }
  Log::Info("RemoteAdsManager destroyed and cleaned up");
}

const engine::MethodTable& RemoteAdsManager::ExposedMethods() const {
  static const engine::MethodTable table =
      engine::MethodTable(&SceneBehaviour::BaseMethods()).Method("ForceRefreshConfig", &RemoteAdsManager::ForceRefreshConfig);
  return table;
}

}  // namespace ads
