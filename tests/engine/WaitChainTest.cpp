// Waits hold at any frame rate: a wait that follows a wait counts from when the earlier one
// was due, but never ends more than a frame early; unscaled waits run on at time scale 0; a
// routine resumes at most once a frame.

#include "Probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace engine::testing {
namespace {

// Routines that wait in different patterns and record when they finished, so the tests can compare
// the clock with the sum of the waits.
class Chain : public SceneBehaviour {
 public:
  int steps = 0;
  double done_at = -1;
  long long last_frame = -1;
  bool twice_in_a_frame = false;

  TimedRoutine Waits(int count, double seconds) {
    for (int i = 0; i < count; ++i) {
      co_await RoutineWait::Seconds(seconds);
      Count();
    }
    done_at = GameTime::Now();
  }
  TimedRoutine UnscaledWaits(int count, double seconds) {
    for (int i = 0; i < count; ++i) {
      co_await RoutineWait::UnscaledSeconds(seconds);
      Count();
    }
    // Read from the unscaled clock, since scaled time stands still at scale 0.
    done_at = Engine::Current().GetClock().UnscaledNow();
  }
  // Waits shorter than a frame fall behind the clock; the long wait after them must still last.
  double long_took = -1;
  TimedRoutine ShortWaitsThenLong(int count, double short_seconds, double long_seconds) {
    for (int i = 0; i < count; ++i) co_await RoutineWait::Seconds(short_seconds);
    const double began = GameTime::Now();
    co_await RoutineWait::Seconds(long_seconds);
    long_took = GameTime::Now() - began;
  }
  // Each step a child whose only wait chains on the parent's last one, and back.
  TimedRoutine Step(double seconds) { co_await RoutineWait::Seconds(seconds); }
  // The first wait is the parent's own and the loop starts at 1, so count waits run in total, each
  // later one in a fresh child.
  TimedRoutine WaitsThroughChildren(int count, double seconds) {
    co_await RoutineWait::Seconds(seconds);
    for (int i = 1; i < count; ++i) co_await Step(seconds);
    done_at = GameTime::Now();
  }

 private:
  void Count() {
    ++steps;
    // last_frame starts at -1, which no frame number equals, so the first resume is never taken
    // for a repeat.
    if (GameTime::FrameCount() == last_frame) twice_in_a_frame = true;
    last_frame = GameTime::FrameCount();
  }
};

// Runs every test at each frame rate. The parameter is frames per second and its inverse the frame
// length: 24 gives about 0.042 s, 1000 gives 0.001 s.
struct WaitChains : ::testing::TestWithParam<double> {
  std::unique_ptr<EngineFixture> f = std::make_unique<EngineFixture>(Engine::Settings{1.0 / GetParam(), 0});
  Chain* chain = nullptr;
  void SetUp() override {
    f->Scene("A", [this](Scene& s) { chain = &s.CreateObject("chain").AddComponent<Chain>(); });
    f->engine.LoadSceneNow("A");
    // Scaled time is still 0 after this first frame, so done_at can be compared directly with the
    // sum of the waits.
    f->engine.Step();
  }
  double Frame() const { return 1.0 / GetParam(); }
};

// 99 × 0.05 s = 4.95 s. If each wait counted from the frame it began in, one wait at 24 fps would
// take two frames, about 0.083 s, and the chain about 8.25 s, well past the 6 s stepped here.
TEST_P(WaitChains, NinetyNineShortWaitsTakeTheirSumWithinOneFrame) {
  chain->StartRoutine(chain->Waits(99, 0.05));
  f->engine.StepSeconds(6);
  EXPECT_EQ(chain->steps, 99);
  EXPECT_LT(std::abs(chain->done_at - 4.95), Frame() + 1e-9);
  EXPECT_FALSE(chain->twice_in_a_frame);
}

// At 24 fps all ten waits are due within the first frame, yet nine frames must give nine steps.
TEST_P(WaitChains, WaitsShorterThanAFrameResumeOncePerFrame) {
  chain->StartRoutine(chain->Waits(10, 0.001));
  f->engine.StepFrames(9);
  EXPECT_EQ(chain->steps, 9);
  EXPECT_FALSE(chain->twice_in_a_frame);
}

TEST_P(WaitChains, AWaitAfterWaitsShorterThanAFrameEndsAtMostOneFrameEarly) {
  struct Case {
    int count;
    double short_seconds;
    double long_seconds;
  };
  // At 24 fps, 600 waits of 0.001 s take 600 frames, about 25 s, while their due times add up to
  // 0.6 s. A 5 s wait counted from there would be over before it began.
  for (const Case c : {Case{100, 0.01, 2.0}, Case{600, 0.001, 5.0}}) {
    SCOPED_TRACE(::testing::Message() << c.count << " waits of " << c.short_seconds << " s, then " << c.long_seconds);
    // Reset so that a routine that does not finish fails the lower bound instead of passing on the
    // previous case's value.
    chain->long_took = -1;
    chain->StartRoutine(chain->ShortWaitsThenLong(c.count, c.short_seconds, c.long_seconds));
    // Each short wait takes at least a frame, so the larger of the two lengths is allowed for,
    // plus a second to spare.
    f->engine.StepSeconds(c.count * std::max(c.short_seconds, Frame()) + c.long_seconds + 1);
    EXPECT_GE(chain->long_took, c.long_seconds - Frame() - 1e-9);
    EXPECT_LE(chain->long_took, c.long_seconds + Frame() + 1e-9);
  }
}

TEST_P(WaitChains, AChainThroughChildRoutinesKeepsItsPace) {
  chain->StartRoutine(chain->WaitsThroughChildren(40, 0.07));
  f->engine.StepSeconds(4);
  // 40 × 0.07 s = 2.8 s.
  EXPECT_LT(std::abs(chain->done_at - 2.8), Frame() + 1e-9);
}

TEST_P(WaitChains, UnscaledWaitsRunOnAtTimeScaleZero) {
  GameTime::SetScale(0);
  // The unscaled clock need not be at 0 here, so the 20 × 0.05 s = 1 s is measured from this
  // reading.
  const double start = f->engine.GetClock().UnscaledNow();
  chain->StartRoutine(chain->UnscaledWaits(20, 0.05));
  f->engine.StepSeconds(1.5);
  EXPECT_EQ(chain->steps, 20);
  EXPECT_LT(std::abs(chain->done_at - start - 1.0), Frame() + 1e-9);
  EXPECT_EQ(GameTime::Now(), 0) << "no scaled time passed";
}

INSTANTIATE_TEST_SUITE_P(FrameRates, WaitChains, ::testing::Values(24.0, 30.0, 50.0, 60.0, 144.0, 1000.0),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)) + "fps"; });

// A time shorter than a frame still steps one whole frame, while zero or negative time gives none.
// The default engine runs 60 frames a second, so 0.5 s is 30 frames.
TEST(StepSeconds, AnyPositiveTimeStepsAtLeastOneFrame) {
  Engine engine;
  engine.StepSeconds(0.001);
  EXPECT_EQ(engine.GetClock().FrameCount(), 0) << "the first frame is frame 0";
  engine.StepSeconds(0.001);
  EXPECT_EQ(engine.GetClock().FrameCount(), 1);
  EXPECT_EQ(engine.FramesFor(0), 0);
  EXPECT_EQ(engine.FramesFor(-1), 0);
  EXPECT_EQ(engine.FramesFor(0.5), 30);
}

}  // namespace
}  // namespace engine::testing
