#include "platform/device/SimulatedDevice.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace platform {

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

void SimulatedDevice::ReleaseDue(double unscaled_now) {
  ads_->Timeline().ReleaseDue(unscaled_now);
  ReportCallbackFailures("ads", ads_->Timeline());
  consent_->Timeline().ReleaseDue(unscaled_now);
  ReportCallbackFailures("consent", consent_->Timeline());
  cloud_.Timeline().ReleaseDue(unscaled_now);
}

void SimulatedDevice::ReportCallbackFailures(std::string_view sdk, SdkTimeline& timeline) {
  // A consumer's callback that threw on the SDK's thread would bring a phone's application
  // down; here it is reported on the main thread, and the SDK goes on.
  for (const std::string& message : timeline.TakeCallbackFailures()) {
    engine::Log::Error("A callback of the {} SDK threw on the SDK's thread: {}", sdk, message);
  }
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
