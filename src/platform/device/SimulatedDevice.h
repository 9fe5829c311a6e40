#pragma once
// The simulated device beside the game: its ads SDK, consent SDK, cloud services and local
// clock, as one platform service of the engine. The engine releases them in that order at
// each event step and shuts them down (their threads joined) before the scenes go.
//
// Current() finds the engine's device, and installs one with the default settings when the
// engine has none yet: the SDKs are always there, as on a phone.

#include "engine/core/CallbackList.h"
#include "engine/core/PlatformService.h"
#include "platform/ads/AdsSimulation.h"
#include "platform/cloud/CloudSimulation.h"
#include "platform/consent/ConsentSimulation.h"
#include "platform/device/DeviceClock.h"

#include <memory>
#include <string_view>

namespace engine {
class Engine;
}

namespace platform {

class SimulatedDevice : public engine::PlatformService {
 public:
  explicit SimulatedDevice(engine::Engine& engine);
  ~SimulatedDevice() override;

  // The device of `engine`, installed when it has none.
  static SimulatedDevice& Of(engine::Engine& engine);
  // The device of the current engine.
  static SimulatedDevice& Current();

  AdsSimulation& Ads() { return *ads_; }
  const std::shared_ptr<AdsSimulation>& AdsPtr() const { return ads_; }
  ConsentSimulation& Consent() { return *consent_; }
  const std::shared_ptr<ConsentSimulation>& ConsentPtr() const { return consent_; }
  CloudSimulation& Cloud() { return cloud_; }
  DeviceClock& Clock() { return clock_; }

  // What a person would notice the platform do ("interstitial ad shown (unit ...)",
  // "consent form shown"), on the main thread.
  engine::CallbackList<std::string_view>& Events() { return events_; }

  // The application starts again as a new process: what each SDK held for the old one (forms
  // and ads on screen, banners, calls in flight, initialisation and sign-in) goes; the
  // settings, which are the device's and the services', stay.
  void NewProcess();

  // engine::PlatformService
  void ReleaseDue(double real_now) override;
  void OnSuspendPosted(bool paused) override;
  void Shutdown() override;

 private:
  engine::CallbackList<std::string_view> events_;
  std::shared_ptr<AdsSimulation> ads_;
  std::shared_ptr<ConsentSimulation> consent_;
  CloudSimulation cloud_;
  DeviceClock clock_;
};

}  // namespace platform
