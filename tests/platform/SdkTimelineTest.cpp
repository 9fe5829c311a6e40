/*
 * Follows a simulated SDK callback along its way: `After` schedules a step, a release runs the
 * steps that are due, a step calls `Deliver`, and the callback runs on the SDK's thread and posts
 * its result to the main thread. The first test releases steps and runs the main queue by hand to
 * pin down the order; the device tests let engine frames do it. The others cover a throwing
 * callback, an engine destroyed with steps pending, and the device clock.
 */
#include "DeviceFixture.h"

#include "engine/log/Log.h"
#include "platform/common/SdkTimeline.h"

#include <gmock/gmock.h>

namespace platform::testing {
namespace {

using ::testing::ElementsAre;

TEST(SdkTimelineTest, StepsRunByTheirMomentThenTheirOrderAndCallbacksRunOnTheSdkThread) {
  engine::Engine engine;
  SdkTimeline timeline(engine, "test");
  std::vector<std::string> log;
  // Filled on the SDK's thread without a lock; the test reads it only after `RunPosted` has waited
  // for the callbacks.
  std::vector<bool> on_sdk_thread;
  auto deliver = [&](std::string what) {
    timeline.Deliver([&, what] {
      on_sdk_thread.push_back(timeline.Thread().IsCurrent());
      engine.Post([&log, what] { log.push_back(what); });  // handed to the main thread
    });
  };
  // Scheduled first but due later than the next step. It shares its moment with "c", and the order
  // of scheduling decides between them.
  timeline.After(0.5, [&] { deliver("b"); });
  timeline.After(0.2, [&] {
    deliver("a1");
    deliver("a2");
    // Scheduled while releasing: waits for the next release, even when due at once.
    timeline.After(0, [&] { deliver("later"); });
  });
  timeline.After(0.5, [&] { deliver("c"); });
  timeline.ReleaseDue(0.2);
  engine.MainQueue()->RunPosted();  // waits for each callback at its place
  EXPECT_THAT(log, ElementsAre("a1", "a2"));
  // "later" was scheduled last of all, but its moment comes before 0.5, so it precedes "b" and
  // "c".
  timeline.ReleaseDue(0.5);
  engine.MainQueue()->RunPosted();
  EXPECT_THAT(log, ElementsAre("a1", "a2", "later", "b", "c"));
  EXPECT_THAT(on_sdk_thread, ::testing::Each(true));
  timeline.Shutdown();
  // A step scheduled after the shutdown is dropped, so the log keeps its five entries even when
  // released far past its moment.
  timeline.After(0, [&] { deliver("after shutdown"); });
  timeline.ReleaseDue(10);
  engine.MainQueue()->RunPosted();
  EXPECT_EQ(log.size(), 5u);
}

class ThrowingCallbackTest : public DeviceFixture {};

TEST_F(ThrowingCallbackTest, ACallbackThatThrowsOnTheSdkThreadIsReportedOnTheMainThread) {
  engine::CapturingLogSink sink;
  ads.Timeline().After(0, [this] {
    // Both callbacks come from one step: the second must still run after the first has thrown, so
    // the exception may not end the SDK's thread.
    ads.Timeline().Deliver([] { throw std::runtime_error("consumer bug"); });
    ads.Timeline().Deliver([this] { Heard("next callback"); });
  });
  Frames(2);
  EXPECT_TRUE(sink.Contains(engine::LogLevel::Error, "A callback of the ads SDK threw on the SDK's thread: consumer bug"));
  EXPECT_THAT(heard, ElementsAre("next callback"));
}

// Destroying the engine joins the SDK threads before the scenes go, with work still pending.
TEST(SimulatedDeviceTest, TheEngineGoesWithCallbacksPendingAndThreadsStarted) {
  for (int i = 0; i < 3; ++i) {
    engine::Engine engine;
    SimulatedDevice& device = SimulatedDevice::Of(engine);
    EXPECT_EQ(&SimulatedDevice::Current(), &device);
    device.Ads().Timeline().After(0, [&] { device.Ads().Timeline().Deliver([] {}); });
    // Not due within two frames, so it is still pending when the engine is destroyed at the end of
    // the round; only the first callback is counted.
    device.Ads().Timeline().After(100, [&] { device.Ads().Timeline().Deliver([] {}); });
    engine.StepFrames(2);
    EXPECT_EQ(device.Ads().Timeline().Thread().CallbacksRun(), 1);
  }
}

TEST(DeviceClockTest, RunsWithUnscaledTimeAndMovesForwardWithoutFrames) {
  engine::Engine engine;
  SimulatedDevice& device = SimulatedDevice::Of(engine);
  EXPECT_EQ(DeviceClock::Format(DeviceClock::Now()), "2024-06-01 10:00:00.000");
  // Scaled time stands still from here, so the second the clock gains comes from unscaled time.
  engine.GetClock().SetTimeScale(0);
  engine.StepFrames(61);
  EXPECT_EQ(DeviceClock::Format(DeviceClock::Now()), "2024-06-01 10:00:01.000");
  device.Clock().Advance(4 * 3600);
  EXPECT_EQ(DeviceClock::Format(DeviceClock::Now()), "2024-06-01 14:00:01.000");
  device.Clock().Advance(-5);  // a clock is moved forward only
  // Four hours and one second, 14,401,000 ms: the negative advance changed nothing.
  EXPECT_EQ(DeviceClock::Now() - DeviceClock::Start(), std::chrono::milliseconds(4 * 3600 * 1000 + 1000));
}

}  // namespace
}  // namespace platform::testing
