/*
 * Exercises routines, delayed calls and calls by name through a behaviour that logs its progress.
 * A routine runs at once up to its first wait and is then resumed by the engine's steps, so the
 * tests start something, step a known time and compare the log. The fixture has already stepped
 * one frame, which stands at time 0, and the times below count from there. Both the behaviour and
 * the engine keep counts of running routines, which show that nothing is left behind.
 */
#include "Probe.h"

#include "engine/log/Log.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

class Runner : public SceneBehaviour {
 public:
  std::vector<std::string> events;
  // Stays -1 until a wait has ended, which no game time could be mistaken for.
  double finished_at = -1;

  TimedRoutine WaitSeconds(double seconds) {
    co_await RoutineWait::Seconds(seconds);
    finished_at = GameTime::Now();
    events.push_back("waited");
  }
  TimedRoutine Inner() {
    events.push_back("inner begins");
    co_await RoutineWait::Seconds(1);
    events.push_back("inner ends");
  }
  TimedRoutine Outer() {
    events.push_back("outer begins");
    co_await Inner();
    events.push_back("outer resumes");
  }
  TimedRoutine Until(bool* flag) {
    // Holds the pointer, so the test can change the answer while the routine waits; the flag must
    // outlive the wait.
    co_await RoutineWait::Until([flag] { return *flag; });
    events.push_back("condition");
  }
  TimedRoutine Tick(int label) {
    // Has no end of its own: it runs until it is stopped or its behaviour is destroyed.
    for (;;) {
      events.push_back("tick " + std::to_string(label));
      co_await RoutineWait::NextFrame();
    }
  }
  void Ping() { events.push_back("ping"); }

  const MethodTable& ExposedMethods() const override {
    // Tick is exposed as a routine, to be started by name with an argument, and Ping as a plain
    // method for delayed calls and named messages.
    static const MethodTable table =
        MethodTable(&BaseMethods()).Routine("Tick", &Runner::Tick).Method("Ping", &Runner::Ping);
    return table;
  }
};

struct RoutineFixture : ::testing::Test {
  EngineFixture f;
  Runner* runner = nullptr;
  void SetUp() override {
    f.Scene("A", [this](Scene& s) { runner = &s.CreateObject("runner").AddComponent<Runner>(); });
    f.engine.LoadSceneNow("A");
    f.engine.Step();
  }
};

TEST_F(RoutineFixture, SecondsWaitCompletesOnScaledTimeAndStandsStillAtScaleZero) {
  runner->StartRoutine(runner->WaitSeconds(2.5));
  f.engine.StepSeconds(1.0);
  GameTime::SetScale(0);
  f.engine.StepSeconds(10.0);
  EXPECT_TRUE(runner->events.empty()) << "no scaled time passes at time scale 0";
  GameTime::SetScale(1);
  // Ends one frame short: 1.0 + 1.5 - 1/60 s of scaled time, the 10 s at scale 0 counting for
  // nothing. The next Step reaches 2.5.
  f.engine.StepSeconds(1.5 - 1.0 / 60);
  EXPECT_TRUE(runner->events.empty());
  f.engine.Step();
  ASSERT_EQ(runner->events, (std::vector<std::string>{"waited"}));
  EXPECT_NEAR(runner->finished_at, 2.5, 1e-9);
}

TEST_F(RoutineFixture, AwaitingAnotherRoutineResumesWhenItEnds) {
  runner->StartRoutine(runner->Outer());
  // Inner has begun before StartRoutine returns, since awaiting it runs it straight on to its own
  // wait.
  EXPECT_EQ(runner->events, (std::vector<std::string>{"outer begins", "inner begins"}));
  f.engine.StepSeconds(1.0);
  EXPECT_EQ(runner->events,
            (std::vector<std::string>{"outer begins", "inner begins", "inner ends", "outer resumes"}));
  EXPECT_EQ(runner->RunningRoutineCount(), 0);
}

TEST_F(RoutineFixture, ConditionWaitChecksEachLaterFrame) {
  bool flag = true;
  runner->StartRoutine(runner->Until(&flag));
  EXPECT_TRUE(runner->events.empty()) << "a wait always yields at least one frame";
  // Cleared before the first frame looks at it, so the earlier true must not have been remembered.
  flag = false;
  f.engine.StepFrames(3);
  EXPECT_TRUE(runner->events.empty());
  flag = true;
  f.engine.Step();
  EXPECT_EQ(runner->events, (std::vector<std::string>{"condition"}));
}

TEST_F(RoutineFixture, StartAndStopByNameWithOneArgument) {
  EXPECT_TRUE(runner->StartRoutine("Tick", 1));
  EXPECT_TRUE(runner->StartRoutine("Tick", 2));
  EXPECT_FALSE(runner->StartRoutine("Nope", {}));
  f.engine.Step();
  // Stops both routines of that name. Each ticked once when started and once in the Step, which
  // makes four entries.
  runner->StopRoutine("Tick");
  f.engine.StepFrames(2);
  EXPECT_EQ(runner->events, (std::vector<std::string>{"tick 1", "tick 2", "tick 1", "tick 2"}));
  EXPECT_EQ(runner->RunningRoutineCount(), 0);
}

TEST_F(RoutineFixture, DelayedCallRunsOnScaledTimeAndCancelAllDropsIt) {
  runner->DelayedCall("Ping", 0.5);
  // The name is not in the table. The call yields no event and does not keep Ping from running.
  runner->DelayedCall("NotExposed", 0.1);
  f.engine.StepSeconds(0.5);
  EXPECT_EQ(runner->events, (std::vector<std::string>{"ping"}));
  runner->DelayedCall("Ping", 0.5);
  runner->CancelDelayedCalls();
  f.engine.StepSeconds(1);
  EXPECT_EQ(runner->events.size(), 1u);
}

TEST_F(RoutineFixture, APendingDelayedCallIsKnownByNameUntilItRuns) {
  runner->DelayedCall("Ping", 0.5);
  EXPECT_TRUE(runner->HasDelayedCall("Ping"));
  EXPECT_FALSE(runner->HasDelayedCall("Pong"));
  f.engine.StepSeconds(0.5);
  EXPECT_EQ(runner->events, (std::vector<std::string>{"ping"}));
  EXPECT_FALSE(runner->HasDelayedCall("Ping")) << "a call that has run is no longer pending";
  runner->DelayedCall("Ping", 0.5);
  runner->CancelDelayedCalls();
  EXPECT_FALSE(runner->HasDelayedCall("Ping"));
}

TEST_F(RoutineFixture, OnePendingCallOfAMethodTheSoonerWins) {
  EXPECT_TRUE(runner->DelayedCallUnlessSooner("Ping", 30));
  EXPECT_FALSE(runner->DelayedCallUnlessSooner("Ping", 30)) << "no second call beside an equal one";
  EXPECT_TRUE(runner->DelayedCallUnlessSooner("Ping", 5)) << "a sooner call replaces the later one";
  EXPECT_FALSE(runner->DelayedCallUnlessSooner("Ping", 10)) << "a later call leaves the sooner one";
  f.engine.StepSeconds(5);
  EXPECT_EQ(runner->events, (std::vector<std::string>{"ping"}));
  // Makes 45 s in all, past the 10 and 30 s at which the other calls would have come due.
  f.engine.StepSeconds(40);
  EXPECT_EQ(runner->events.size(), 1u) << "the dropped calls never run";
  EXPECT_FALSE(runner->HasDelayedCall("Ping"));
}

TEST_F(RoutineFixture, DestroyingTheBehaviourEndsItsRoutinesAndCancelsItsDelayedCalls) {
  runner->StartRoutine(runner->Outer());
  runner->StartRoutine(runner->WaitSeconds(5));
  runner->DelayedCall("Ping", 1);
  // Outer counts together with the Inner it awaits, and WaitSeconds is the third.
  EXPECT_EQ(f.engine.Routines().RunningCount(), 3);
  EXPECT_EQ(f.engine.DelayedCalls().PendingCount(), 1);
  Handle<Runner> handle(runner);
  // Destroys the behaviour alone, not the object it sits on.
  Destroy(*runner);
  EXPECT_TRUE(handle) << "destruction waits for the end of the frame";
  f.engine.Step();
  EXPECT_FALSE(handle);
  EXPECT_EQ(f.engine.Routines().RunningCount(), 0);
  EXPECT_EQ(f.engine.DelayedCalls().PendingCount(), 0);
}

TEST_F(RoutineFixture, ARoutineOutlivesItsObjectsDeactivationButCannotStartOnAnInactiveObject) {
  runner->StartRoutine("Tick", 7);
  runner->Owner().SetActive(false);
  // Ticks once more although the object is inactive: the first "tick 7" came from the start, the
  // second from this frame.
  f.engine.Step();
  EXPECT_EQ(runner->RunningRoutineCount(), 1);
  EXPECT_EQ(runner->events, (std::vector<std::string>{"tick 7", "tick 7"}));
  CapturingLogSink log;
  // Refused with a warning, so the count stays at the one routine started while the object was
  // active.
  runner->StartRoutine("Tick", 8);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "the object is inactive"));
  EXPECT_EQ(runner->RunningRoutineCount(), 1);
}

TEST(NamedMessage, CallsEveryBehaviourThatExposesTheMethod) {
  EngineFixture f;
  Runner* a = nullptr;
  Runner* b = nullptr;
  f.Scene("A", [&](Scene& s) {
    SceneObject& o = s.CreateObject("o");
    a = &o.AddComponent<Runner>();
    o.AddComponent<SceneBehaviour>();  // exposes nothing
    b = &o.AddComponent<Runner>();
  });
  f.engine.LoadSceneNow("A");
  // The methods run within the call, and no Step is needed. A name that nobody exposes is passed
  // over.
  NamedMessage(a->Owner(), "Ping");
  NamedMessage(a->Owner(), "Missing");
  EXPECT_EQ(a->events, (std::vector<std::string>{"ping"}));
  EXPECT_EQ(b->events, (std::vector<std::string>{"ping"}));
}

}  // namespace
}  // namespace engine::testing
