#pragma once
// The ads start-up gate, one in each scene that carries one. At the end of its first frame
// and 0.5 s later (scaled time) it decides: when the remote master switch is on and the
// internet is reachable, it activates the scene's inactive ads object (which carries the
// AdsInitializer) and sets the process-wide isAdsInitialize. Offline it tries again every
// 5 s without limit; with ads switched off it stops until the application is resumed or a
// later scene's gate decides. Once the flag is set, a later gate only activates its own
// scene's ads object. The gate does not wait for the remote configuration, nor for consent.

#include "engine/core/Handle.h"
#include "engine/routine/TimedRoutine.h"
#include "engine/scene/SceneBehaviour.h"
#include "engine/scene/SceneObject.h"

namespace ads {

class Ads_SDK_Manage : public engine::SceneBehaviour {
 public:
  // The gate has activated an ads object: the ads SDK is started. It stays set for the
  // process; only DisableAds, ForceRetryAdsInitialization or a failure while activating
  // clear it. Every ad call site reads it.
  static bool isAdsInitialize;
  // The gate of the current scene: each gate takes it when created, and destroying the gate
  // it names clears it.
  static engine::Handle<Ads_SDK_Manage> Instance;

  // Scene data: the inactive object that starts the ads SDK when activated.
  void SetAdsObject(engine::SceneObject& object) { intializeAdsSDK = engine::Handle<engine::SceneObject>(object); }

  void OnCreated() override;
  void Start() override;
  void OnSuspend(bool paused) override;
  void OnTeardown() override;

  engine::TimedRoutine DelayedManageAds();
  engine::TimedRoutine RetryManageAds();
  // The decision; also offered to the editor.
  void ManageAds();

  // Offered to the editor.
  void ForceRetryAdsInitialization();
  void DisableAds();
  static bool AreAdsReady();
  static Ads_SDK_Manage* GetInstance();

  const engine::MethodTable& ExposedMethods() const override;

 private:
  bool ShouldInitializeAds() const;
  bool IsInternetAvailable() const;
  void InitializeAdsSDK();
  void OnAdsInitialized();

  engine::Handle<engine::SceneObject> intializeAdsSDK;
  // True only while one decision runs; clear during the waits.
  bool isInitializing = false;
};

}  // namespace ads
