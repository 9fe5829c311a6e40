#pragma once
// Sits on the scene's inactive ads object: when the gate activates it, it starts the ads SDK
// and logs the readiness of each mediation adapter the SDK reports. It changes no state.

#include "engine/scene/SceneBehaviour.h"
#include "platform/ads/AdTypes.h"

namespace ads {

class AdsInitializer : public engine::SceneBehaviour {
 public:
  void Start() override;

 private:
  // On the main thread, after the SDK's callback.
  void OnInitialized(const platform::InitializationStatus& status);
};

}  // namespace ads
