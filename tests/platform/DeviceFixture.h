#pragma once
// A fixture for the platform simulations: an engine with its simulated device, and consumers'
// callbacks that note whether they ran off the main thread and hand what they heard to the
// main thread, as the ads layer does.

#include "engine/core/Engine.h"
#include "platform/device/SimulatedDevice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace platform::testing {

class DeviceFixture : public ::testing::Test {
 protected:
  engine::Engine engine;
  SimulatedDevice& device = SimulatedDevice::Of(engine);
  AdsSimulation& ads = device.Ads();
  ConsentSimulation& consent = device.Consent();
  CloudSimulation& cloud = device.Cloud();

  // What the consumers heard, in the order it reached the main thread.
  std::vector<std::string> heard;
  // Callbacks that ran on the main thread (there should be none from the SDKs).
  std::atomic<int> on_main_thread{0};

  // Called from an SDK callback: notes the thread, posts `what` to the main thread.
  void Heard(std::string what) {
    if (std::this_thread::get_id() == main_thread_) ++on_main_thread;
    engine.Post([this, what = std::move(what)] { heard.push_back(what); });
  }
  // Called from a main-thread callback (the cloud services).
  void HeardOnMain(std::string what) {
    if (std::this_thread::get_id() != main_thread_) ADD_FAILURE() << what << " arrived off the main thread";
    heard.push_back(std::move(what));
  }
  void Seconds(double seconds) { engine.StepSeconds(seconds); }
  void Frames(int frames) { engine.StepFrames(frames); }

 private:
  std::thread::id main_thread_ = std::this_thread::get_id();
};

}  // namespace platform::testing
