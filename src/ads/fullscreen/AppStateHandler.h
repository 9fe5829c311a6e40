#pragma once
// The app-open trigger of a scene: when the application goes to the background it asks the
// app-open controller to load, and when the application is resumed it asks it to show. Both
// need the remote app-open unit id, even while the controller uses its editor id. It holds a
// reference to the controller only, found at its first frame and checked before each use.

#include "engine/core/Handle.h"
#include "engine/scene/SceneBehaviour.h"

namespace ads {

class AppOpenAdController;

class AppStateHandler : public engine::SceneBehaviour {
 public:
  void Start() override;
  void OnSuspend(bool paused) override;
  void OnTeardown() override;

  // Offered for binding: shows an available ad, else starts a load.
  void TriggerAppOpenAd();
  bool IsAppOpenAdAvailable();

  const engine::MethodTable& ExposedMethods() const override;

 private:
  void CacheAppOpenAdController();
  void HandleAppGoingToBackground();
  void HandleAppComingToForeground();
  bool ShouldLoadAppOpenAd() const;
  bool ShouldShowAppOpenAd() const;
  AppOpenAdController* GetValidAppOpenAdController();

  bool hasBeenDestroyed = false;
  engine::Handle<AppOpenAdController> appOpenAdController;
};

}  // namespace ads
