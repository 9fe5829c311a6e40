#pragma once
// Fetches the remote ad configuration at start-up and writes it into Nimbus_Remote_Data.
//
// When its object is created it waits one frame, checks connectivity, initialises the cloud
// services, signs in anonymously, subscribes to the client's fetch-completed event and
// fetches; the event's handler applies the values. Failures are retried 5 s apart (scaled
// time), 3 attempts in all for one manager, shared by the initialisation and the fetch
// retries; offline at start, or once the attempts are used up, a fallback switches ads and
// banners on, unless a configuration was applied earlier in the process. The manager belongs
// to its scene: its routines end with it and a response that reaches it afterwards is
// ignored. Nothing waits for it; readers see whatever it has written.

#include "engine/core/CallbackList.h"
#include "engine/routine/TimedRoutine.h"
#include "engine/scene/SceneBehaviour.h"
#include "platform/cloud/CloudServices.h"

#include <optional>
#include <string>
#include <string_view>

namespace ads {

class RemoteAdsManager : public engine::SceneBehaviour {
 public:
  // A fetched configuration has been applied in this process, by this manager or one of an
  // earlier scene. Values applied stay for the process: the fallback then changes nothing, so
  // a later scene's manager that finds the device offline does not switch on what the remote
  // configuration switched off.
  static inline bool configAppliedInProcess = false;

  // Sent with every fetch: the game sends no attributes.
  struct userAttributes {};
  struct appAttributes {};

  void OnCreated() override;
  void OnSuspend(bool paused) override;
  void OnTeardown() override;

  // Offered to the editor.
  bool IsConfigurationReady() const { return isInitialized && isConfigFetched; }
  void ForceRefreshConfig();

  engine::TimedRoutine InitializeRemoteConfigRoutine();
  engine::TimedRoutine InitializeServicesRoutine();
  engine::TimedRoutine AuthenticateUserRoutine();
  engine::TimedRoutine FetchRemoteConfigRoutine();
  engine::TimedRoutine HandleConfigErrorRoutine();
  engine::TimedRoutine HandleInitializationErrorRoutine();
  engine::TimedRoutine HandleOfflineModeRoutine();

  // The fetch-completed handler: applies a successful response, retries a failed one.
  void SetAdsFunctionalty(const platform::RemoteConfigResponse& response);

  const engine::MethodTable& ExposedMethods() const override;

  // For tests and the player's checks.
  bool IsInitialized() const { return isInitialized; }
  bool IsConfigFetched() const { return isConfigFetched; }
  int CurrentRetryCount() const { return currentRetryCount; }

 private:
  bool IsInternetAvailable() const;
  void SetupRemoteConfigListener();
  void SetAppIDs();
  void SetAdsFunctionalityFlags();
  void SetBannerControlFlags();
  void SetInterstitialControlFlags();
  void SetRewardedControlFlags();
  void SetAppOpenControlFlags();
  void SetAdUnitIDs();
  std::string GetSafeString(std::string_view key, std::string_view defaultValue) const;
  bool GetSafeBool(std::string_view key, bool defaultValue) const;

  bool isInitialized = false;
  bool isConfigFetched = false;
  bool hasBeenDestroyed = false;
  int maxRetryAttempts = 3;
  int currentRetryCount = 0;
  float retryDelay = 5.0f;
  // Our one subscription to the client's fetch-completed event.
  std::optional<engine::ListenerId> listener_;
};

}  // namespace ads
