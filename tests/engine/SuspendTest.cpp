// The application paused: the pause is delivered, then no frame runs until the resume; the
// device's time goes on, and what was handed over meanwhile runs, in order, before the resume.

#include "Probe.h"

#include "engine/routine/TimedRoutine.h"
#include "engine/ui/Widgets.h"

#include <gmock/gmock.h>

#include <thread>

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

// Writes hooks, finished waits and delayed calls into the fixture's log and counts frames, so a
// test can see both what stood still and in which order things resumed.
class Clockwork : public SceneBehaviour {
 public:
  // Set in the scene builder. The hooks use it unchecked, so it must be in place before the first
  // event is delivered.
  std::vector<std::string>* log = nullptr;
  int frames = 0;
  void OnFrame() override { ++frames; }
  void OnSuspend(bool paused) override { log->push_back(paused ? "paused" : "resumed"); }
  void OnFocusChanged(bool focus) override { log->push_back(focus ? "focus" : "no focus"); }
  TimedRoutine After(double seconds, bool unscaled, std::string what) {
    // The two kinds of wait differ under a time scale, but a pause has to hold up both.
    co_await (unscaled ? RoutineWait::UnscaledSeconds(seconds) : RoutineWait::Seconds(seconds));
    log->push_back(what);
  }
  void Ping() { log->push_back("delayed call"); }
  const MethodTable& ExposedMethods() const override {
    static const MethodTable table = MethodTable(&BaseMethods()).Method("Ping", &Clockwork::Ping);
    return table;
  }
};

struct SuspendTest : ::testing::Test {
  EngineFixture f;
  std::vector<std::string> log;
  Clockwork* clockwork = nullptr;
  void SetUp() override {
    f.Scene("A", [this](Scene& s) {
      clockwork = &s.CreateObject("clockwork").AddComponent<Clockwork>();
      clockwork->log = &log;
    });
    f.engine.LoadSceneNow("A");
    // Spends the first frame here, so frame counts in the tests start from 1.
    f.engine.Step();
  }
};

TEST_F(SuspendTest, NoFrameRoutineDelayedCallOrGameTimeRunsFromThePauseToTheResume) {
  clockwork->StartRoutine(clockwork->After(1, false, "scaled wait"));
  clockwork->StartRoutine(clockwork->After(1, true, "unscaled wait"));
  clockwork->DelayedCall("Ping", 1);
  // Takes the two waits and the delayed call halfway through their 1 s.
  f.engine.StepSeconds(0.5);
  const int frames = clockwork->frames;
  const double now = f.engine.GetClock().Now();
  const double unscaled = f.engine.GetClock().UnscaledNow();
  const long long frame_count = f.engine.GetClock().FrameCount();
  const double real = f.engine.GetClock().RealNow();

  f.engine.PostSuspend(true);
  // The first of these steps delivers the pause and still advances the game clock by 1/60 s; the
  // others move only the device's time.
  f.engine.StepSeconds(10);
  EXPECT_THAT(log, ElementsAre("paused"));
  EXPECT_TRUE(f.engine.Suspended());
  EXPECT_EQ(clockwork->frames, frames) << "the frame that delivers the pause ends at its event step";
  EXPECT_DOUBLE_EQ(f.engine.GetClock().Now(), now + 1.0 / 60) << "the pause's own frame only";
  EXPECT_DOUBLE_EQ(f.engine.GetClock().UnscaledNow(), unscaled + 1.0 / 60);
  EXPECT_EQ(f.engine.GetClock().FrameCount(), frame_count + 1);
  EXPECT_NEAR(f.engine.GetClock().RealNow(), real + 10, 1e-9) << "the device's time goes on";

  f.engine.PostSuspend(false);
  f.engine.Step();
  EXPECT_THAT(log, ElementsAre("paused", "resumed"));
  EXPECT_FALSE(f.engine.Suspended());
  EXPECT_EQ(clockwork->frames, frames + 1);
  // The waits have now seen 0.5 s, the pause's frame, the resume's frame and 0.45 s, about 0.98 s
  // in all. The next 0.1 s takes them past 1 s.
  f.engine.StepSeconds(0.45);
  EXPECT_THAT(log, ElementsAre("paused", "resumed")) << "the waits took up where they stood";
  f.engine.StepSeconds(0.1);
  EXPECT_THAT(log, ElementsAre("paused", "resumed", "scaled wait", "unscaled wait", "delayed call"));
}

TEST_F(SuspendTest, WorkHandedOverWhileAwayRunsInItsOrderBeforeTheResume) {
  f.engine.PostSuspend(true);
  f.engine.Step();
  std::thread sdk([&] { f.engine.Post([&] { log.push_back("load completed"); }); });
  // Joined before the main thread posts its own work, which fixes the order of the two entries.
  sdk.join();
  f.engine.Post([&] { log.push_back("main thread work"); });
  // Steps taken while suspended leave the queue alone, whichever thread filled it.
  f.engine.StepFrames(30);
  EXPECT_THAT(log, ElementsAre("paused"));
  f.engine.PostSuspend(false);
  f.engine.PostFocus(true);
  // One step works through the queue as it was posted: the waiting work, then the resume, then the
  // focus.
  f.engine.Step();
  EXPECT_THAT(log, ElementsAre("paused", "load completed", "main thread work", "resumed", "focus"));
}

TEST_F(SuspendTest, APauseWithinAPauseNeedsItsOwnResumeAndFocusAloneStopsNothing) {
  f.engine.PostFocus(false);
  f.engine.StepFrames(3);
  // One frame from SetUp and three here.
  EXPECT_EQ(clockwork->frames, 4) << "frames run without focus";

  f.engine.PostSuspend(true);  // a full-screen ad
  f.engine.Step();
  f.engine.PostSuspend(true);  // then the phone's home button
  f.engine.StepFrames(3);
  // Two pauses are open and this closes one, so the engine stays suspended and the count stays at
  // 4.
  f.engine.PostSuspend(false);
  f.engine.StepFrames(3);
  EXPECT_TRUE(f.engine.Suspended());
  EXPECT_EQ(clockwork->frames, 4);
  f.engine.PostSuspend(false);
  f.engine.StepFrames(2);
  EXPECT_FALSE(f.engine.Suspended());
  // The step that delivers the last resume also runs its frame, so two steps take the count from 4
  // to 6.
  EXPECT_EQ(clockwork->frames, 6);
}

TEST_F(SuspendTest, ATouchWhileAwayNeverReachesTheGame) {
  int presses = 0;
  struct Pad : SceneBehaviour {
    // Hides the test's counter of the same name and points to it, so presses outlive the scene's
    // objects.
    int* presses = nullptr;
    void OnPointerDown(const PointerEvent&) override { ++*presses; }
  };
  f.Scene("B", [&](Scene& s) {
    SceneObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& pad = canvas.CreateChild("Pad");
    pad.AddComponent<ScreenRect>(0, 0, 100, 100);
    pad.AddComponent<Pad>().presses = &presses;
  });
  SceneLoader::Load("B");
  // Load only asks for the change to B; this step carries it out, and the pad must be there before
  // the pause.
  f.engine.Step();
  f.engine.PostSuspend(true);
  f.engine.Step();
  // Both presses are posted before the next step. What separates them is their place around the
  // resume: this one is dropped, the later one is delivered.
  f.engine.PostPointer({PointerPhase::Press, 10, 10});
  f.engine.PostSuspend(false);
  f.engine.PostPointer({PointerPhase::Press, 10, 10});
  f.engine.StepFrames(2);
  EXPECT_EQ(presses, 1) << "only the touch after the return";
}

}  // namespace
}  // namespace engine::testing
