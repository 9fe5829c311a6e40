// The countdown: its display, the warning sound's bounds, the expiry on the frame after
// 00:00, and what a mission's end does to it.
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "game/missions/OpenWorldFixture.h"

#include <limits>

namespace game::testing {
namespace {

// A countdown alone in a scene, with its text and sound, at one frame a second.
class LoneTimerTest : public ::testing::Test {
 protected:
  LoneTimerTest() : engine_(engine::Engine::Settings{.frame_seconds = 1.0}) {
    engine::ProcessWideReset::NewProcess();
    engine_.RegisterScene("Timer", [this](engine::Scene& scene) {
      engine::SceneObject& object = scene.CreateObject("Timer");
      timer_ = &object.AddComponent<LevelTimer>();
      timer_->timerText = object.AddComponent<engine::Text>();
      timer_->timerSound = object.AddComponent<engine::AudioSource>(engine::AudioClip{"warning", 1.5});
    });
  }

  // A fresh countdown of `limit` seconds, started.
  void Begin(float limit) {
    engine_.LoadSceneNow("Timer");
    timer_->timeValue = limit;
    engine_.Step();
  }
  std::string ShownInHierarchy() { return timer_->timerText->Value(); }
  bool Warning() { return timer_->timerSound->IsPlaying(); }

  engine::Engine engine_;
  LevelTimer* timer_ = nullptr;
};

TEST_F(LoneTimerTest, DisplayShowsMinutesAndSecondsAndHoldsOddValues) {
  Begin(0.0f);
  struct Case {
    float seconds;
    const char* shown;
  };
  const float huge = std::numeric_limits<float>::max();
  for (const Case& c : {Case{75.5f, "01:15"}, Case{9.99f, "00:09"}, Case{3600.0f, "60:00"}, Case{6000.0f, "100:00"},
                        Case{59.999f, "00:59"}, Case{-3.0f, "00:00"}, Case{std::nanf(""), "00:00"},
                        Case{huge, "2147483647:"}, Case{std::numeric_limits<float>::infinity(), "2147483647:"}}) {
    SCOPED_TRACE(c.seconds);
    timer_->displayTime(c.seconds);
    EXPECT_EQ(ShownInHierarchy().substr(0, std::string(c.shown).size()), c.shown);
  }
}

TEST_F(LoneTimerTest, WarningPlaysOnlyBelowThirtySeconds) {
  struct Case {
    float limit;
    bool warns_on_resume;
    bool warns_after_a_frame;
  };
  // A frame takes 1 s: 31 leaves exactly 30 (no warning), 30.99 leaves 29.99.
  for (const Case& c : {Case{31.0f, false, false}, Case{30.99f, false, true}, Case{30.0f, false, true},
                        Case{29.0f, true, true}, Case{0.0f, false, false}}) {
    SCOPED_TRACE(c.limit);
    Begin(c.limit);
    timer_->ResumeT();
    EXPECT_EQ(Warning(), c.warns_on_resume);
    engine_.Step();
    EXPECT_EQ(Warning(), c.warns_after_a_frame);
  }
}

TEST_F(LoneTimerTest, WarningStartsAgainWhenItEndsAndStopsWithPause) {
  Begin(10.0f);
  timer_->ResumeT();
  ASSERT_TRUE(Warning());
  // A sound that has ended is played again at the next frame.
  timer_->timerSound->Stop();
  engine_.Step();
  EXPECT_TRUE(Warning());
  timer_->PauseT();
  EXPECT_FALSE(Warning());
  const float left = timer_->Remaining();
  engine_.StepFrames(3);
  EXPECT_EQ(timer_->Remaining(), left);
}

TEST_F(LoneTimerTest, LimitOfZeroShowsZeroAndExpiresOnTheNextFrameOnceResumed) {
  Begin(0.0f);
  EXPECT_EQ(ShownInHierarchy(), "00:00");
  engine_.StepFrames(2);
  EXPECT_FALSE(timer_->Running());
  timer_->ResumeT();
  engine_.Step();
  EXPECT_FALSE(timer_->Running());
  EXPECT_EQ(timer_->Remaining(), 0.0f);
  EXPECT_EQ(ShownInHierarchy(), "00:00");
}

class CountdownInTheWorld : public OpenWorldTest {};

TEST_F(CountdownInTheWorld, ExpiryFailsTheMissionOnTheFrameAfterZeroAndFreezesTheCar) {
  Enter();
  Drive(2);
  Timer().timeValue = 0.5f;
  Timer().InitializeValue();
  Timer().ResumeT();
  while (Timer().Remaining() > 0.0f) engine_.Step();
  // The frame that reached zero shows 00:00; the failure comes with the next one.
  EXPECT_EQ(TextOf("Canvas/TimerBg/TimerText"), "00:00");
  EXPECT_FALSE(ShownInHierarchy("Canvas/LosePanel"));
  EXPECT_TRUE(Timer().Running());
  engine_.Step();
  EXPECT_TRUE(ShownInHierarchy("Canvas/LosePanel"));
  EXPECT_EQ(engine::GameTime::Scale(), 0.0f);
  EXPECT_FALSE(Timer().Running());
  EXPECT_EQ(Timer().Remaining(), 0.0f);
  EXPECT_EQ(Body(2).Constraints(), engine::BodyConstraints::FreezePositionAndRotation);
  EXPECT_FALSE(Car(2).EngineRunning());
}

TEST_F(CountdownInTheWorld, ResumeAtZeroDuringAMissionFailsItButNotOnceItHasEnded) {
  Enter();
  Timer().timeValue = 0.0f;
  Timer().InitializeValue();
  // No car followed: the failure still comes, the car steps are skipped.
  Timer().ResumeT();
  engine_.Step();
  EXPECT_TRUE(ShownInHierarchy("Canvas/LosePanel"));

  // The mission has ended: a later resume does not run the countdown again.
  At("Canvas/LosePanel").SetActive(false);
  engine::GameTime::SetScale(1.0f);
  Timer().ResumeT();
  engine_.StepFrames(3);
  EXPECT_FALSE(Timer().Running());
  EXPECT_FALSE(ShownInHierarchy("Canvas/LosePanel"));
}

TEST_F(CountdownInTheWorld, EveryEndOfAMissionStopsTheCountdown) {
  struct Case {
    const char* end;
    void (GameModeManager::*call)();
  };
  for (const Case& c : {Case{"lose", &GameModeManager::ActivityFailed}, Case{"wasted", &GameModeManager::PlayerWasted}}) {
    SCOPED_TRACE(c.end);
    Enter();
    Timer().ResumeT();
    (Manager().*c.call)();
    engine::GameTime::SetScale(1.0f);
    Timer().ResumeT();
    engine_.Step();
    EXPECT_FALSE(Timer().Running());
  }
  // The win, and the blast once its wasted panel shows (the countdown runs until then).
  Enter();
  Timer().ResumeT();
  Manager().ActivityCompleted(6.0f);
  Timer().ResumeT();
  EXPECT_FALSE(Timer().Running());
  Enter();
  Timer().ResumeT();
  Manager().PlayerCarBlast();
  Wait(4.9);
  EXPECT_TRUE(Timer().Running());
  Wait(0.2);
  EXPECT_FALSE(Timer().Running());
}

}  // namespace
}  // namespace game::testing
