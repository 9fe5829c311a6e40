/*
 * Joins the ads, consent and cloud simulations and the clock into one engine service and forwards
 * each engine call to the parts concerned in a fixed order. Lookups go through Of, which creates
 * the service on first use.
 */
#include "platform/device/SimulatedDevice.h"

#include "engine/core/Engine.h"

namespace platform {

// Both shared simulations are handed events_, which the class declares first so that it is
// constructed before them.
SimulatedDevice::SimulatedDevice(engine::Engine& engine)
    : ads_(std::make_shared<AdsSimulation>(engine, events_)),
      consent_(std::make_shared<ConsentSimulation>(engine, events_)),
      cloud_(engine),
      clock_(engine.GetClock()) {}

SimulatedDevice::~SimulatedDevice() { Shutdown(); }

SimulatedDevice& SimulatedDevice::Of(engine::Engine& engine) {
  if (auto* device = engine.Service<SimulatedDevice>()) return *device;
  return static_cast<SimulatedDevice&>(engine.AddService(std::make_unique<SimulatedDevice>(engine)));
}

SimulatedDevice& SimulatedDevice::Current() { return Of(engine::Engine::Current()); }

void SimulatedDevice::ReleaseDue(double real_now) {
  ads_->Timeline().ReleaseDue(real_now);
  consent_->Timeline().ReleaseDue(real_now);
  cloud_.Timeline().ReleaseDue(real_now);
}

void SimulatedDevice::NewProcess() {
  ads_->NewProcess();
  consent_->NewProcess();
  cloud_.NewProcess();
}

void SimulatedDevice::OnSuspendPosted(bool paused) { ads_->OnSuspendPosted(paused); }

void SimulatedDevice::Shutdown() {
  ads_->Timeline().Shutdown();
  consent_->Timeline().Shutdown();
  cloud_.Timeline().Shutdown();
}

}  // namespace platform
