#pragma once
// A fixture for the ads layer: an engine with its simulated device, a captured log, and the
// process-wide state of every layer at its start values before and after each test.

#include "engine/core/Engine.h"
#include "engine/core/ProcessWideReset.h"
#include "engine/log/Log.h"
#include "platform/device/SimulatedDevice.h"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

namespace ads::testing {

class AdsFixture : public ::testing::Test {
 protected:
  AdsFixture() { engine::ProcessWideReset::NewProcess(); }
  ~AdsFixture() override { engine::ProcessWideReset::NewProcess(); }

  // Registers and loads a scene built by `build`.
  void Load(std::string_view name, std::function<void(engine::Scene&)> build) {
    engine.RegisterScene(std::string(name), std::move(build));
    engine.LoadSceneNow(name);
  }
  void Seconds(double seconds) { engine.StepSeconds(seconds); }
  void Offline() { engine.App().SetReachability(engine::ReachabilityStatus::NotReachable); }
  void Online() { engine.App().SetReachability(engine::ReachabilityStatus::ReachableViaLocalAreaNetwork); }
  int LinesWith(std::string_view text) const {
    int n = 0;
    for (const engine::LogEntry& e : log.Entries()) n += e.message.find(text) != std::string::npos;
    return n;
  }

  engine::CapturingLogSink log;
  engine::Engine engine;
  platform::SimulatedDevice& device = platform::SimulatedDevice::Of(engine);
  platform::CloudSimulation& cloud = device.Cloud();
  platform::ConsentSimulation& consent = device.Consent();
};

}  // namespace ads::testing
