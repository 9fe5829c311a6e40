// Ads loading, showing and closing while scenes come and go: what the SDK's threads hand
// over reaches only live consumers, on the main thread, and a run repeats exactly. Run under
// ThreadSanitizer too.
#include "TestAdsConsumer.h"

#include "engine/log/Log.h"
#include "engine/scene/FindInScene.h"
#include "platform/device/SimulatedDevice.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace platform::testing {
namespace {

std::vector<std::string> RunScenes(double fps) {
  engine::CapturingLogSink sink;
  engine::Engine engine(engine::Engine::Settings{1.0 / fps, 0});
  AdsSettings& settings = SimulatedDevice::Of(engine).Ads().Settings();
  settings.SetLatency(AdTarget::Parse("all"), 0.7);
  settings.viewer.interstitial_close_after = 1.0;
  for (const char* name : {"A", "B"}) {
    engine.RegisterScene(name, [](engine::Scene& s) { s.CreateObject("Ads").AddComponent<TestAdsConsumer>(); });
  }
  engine.LoadSceneNow("A");
  // Each scene lives 2.5 s: long enough for a show now and then, short enough that loads and
  // closes are often still in flight when it goes.
  for (int round = 0; round < 16; ++round) {
    engine.StepSeconds(1.0 + 0.1 * (round % 4));
    if (auto* c = engine::FindInScene::First<TestAdsConsumer>()) c->ShowInterstitial();
    engine.StepSeconds(1.5 - 0.1 * (round % 4));
    engine.RequestSceneLoad(round % 2 ? "A" : "B");
  }
  engine.StepSeconds(1);
  std::vector<std::string> lines;
  for (const auto& e : sink.Entries()) lines.push_back(e.message);
  return lines;
}

TEST(AdsAcrossScenesTest, CallbacksReachOnlyLiveConsumersAndARunRepeatsExactly) {
  TestAdsConsumer::late_callbacks = 0;
  const std::vector<std::string> first = RunScenes(60);
  EXPECT_GT(TestAdsConsumer::late_callbacks, 0);  // some arrived after their scene went, and were dropped
  EXPECT_EQ(first, RunScenes(60));
  const auto count = [&](const std::string& text) { return std::count(first.begin(), first.end(), text); };
  EXPECT_GT(count("consumer: showing"), 3);
  EXPECT_GT(count("consumer: closed"), 0);
  EXPECT_GT(count("consumer: banner loaded"), 10);
  EXPECT_EQ(count("consumer: sdk ready (2 adapters)"), 17);
}

}  // namespace
}  // namespace platform::testing
