// The touch joystick on a base in the bottom-left corner of a 1920 x 1080 screen: the base's
// centre, where the handle rests, is at screen pixel (200, 880). Its axes have names of
// their own here, so that no other test's writer shares them.
#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchTargets.h"
#include "engine/ui/Widgets.h"
#include "game/player/TouchJoystick.h"
#include "platform/input/InputAxisRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

using engine::PointerPhase;
using platform::InputAxisRegistry;

constexpr float kRestX = 200.0f;
constexpr float kRestY = 880.0f;

struct Stick {
  std::unique_ptr<engine::Engine> engine;
  engine::Handle<TouchJoystick> joystick;

  explicit Stick(const std::function<void(TouchJoystick&)>& configure, double fps = 60.0)
      : engine(std::make_unique<engine::Engine>(engine::Engine::Settings{.frame_seconds = 1.0 / fps})) {
    engine->RegisterScene("Pad", [&](engine::Scene& scene) {
      engine::SceneObject& canvas = scene.CreateObject("Canvas");
      engine::Canvas& on = canvas.AddComponent<engine::Canvas>();
      engine::SceneObject& base = canvas.CreateChild("Base");
      base.AddComponent<engine::RectTransform>(glm::vec2(-760.0f, -340.0f), glm::vec2(240.0f));
      engine::SceneObject& handle = base.CreateChild("Handle");
      handle.AddComponent<engine::RectTransform>(glm::vec2(0.0f), glm::vec2(100.0f));
      handle.AddComponent<engine::ScreenRect>(kRestX - 50.0f, kRestY - 50.0f, 100.0f, 100.0f);
      TouchJoystick& stick = handle.AddComponent<TouchJoystick>();
      stick.canvas = on;
      stick.horizontalAxisName = "TestStickH";
      stick.verticalAxisName = "TestStickV";
      configure(stick);
      joystick = stick;
    });
    engine->LoadSceneNow("Pad");
    engine->Step();
  }
  ~Stick() {
    InputAxisRegistry::Register("TestStickH").Update(0.0f);
    InputAxisRegistry::Register("TestStickV").Update(0.0f);
  }

  void Pointer(PointerPhase phase, float x, float y) {
    engine->PostPointer({phase, x, y});
    engine->Step();
  }
  // Press at the rest position, then drag by (dx, dy) screen pixels (y down).
  void Drag(float dx, float dy) {
    Pointer(PointerPhase::Press, kRestX, kRestY);
    Pointer(PointerPhase::Drag, kRestX + dx, kRestY + dy);
  }
  glm::vec2 Axes() const { return {InputAxisRegistry::Value("TestStickH"), InputAxisRegistry::Value("TestStickV")}; }
  glm::vec2 HandleAt() const { return joystick->Owner().GetComponent<engine::RectTransform>()->AnchoredPosition(); }
};

// Smoothing that closes the whole gap in one frame shows the raw values.
void Instant(TouchJoystick& stick) {
  stick.handleFollowRate = 1e9f;
  stick.handleReturnRate = 1e9f;
  stick.axisResponseRate = 1e9f;
}

TEST(TouchJoystickTest, TheDeadZoneLetsExactlySixUnitsThrough) {
  struct Case {
    float offset;
    float axis;
  };
  for (const Case c : {Case{6.0f, 0.06f}, Case{5.99f, 0.0f}, Case{-6.0f, -0.06f}}) {
    Stick stick(Instant);
    stick.Drag(c.offset, 0.0f);
    EXPECT_NEAR(stick.Axes().x, c.axis, 1e-6f) << c.offset;
    EXPECT_EQ(stick.Axes().y, 0.0f);
  }
}

TEST(TouchJoystickTest, ADragFarOutIsHeldToTheCircle) {
  Stick stick([](TouchJoystick&) {});
  // 250 units from rest, up and to the right (up is minus on the screen).
  stick.Drag(150.0f, -200.0f);
  stick.engine->StepSeconds(2.0);
  EXPECT_NEAR(stick.HandleAt().x, 60.0f, 1e-3f);
  EXPECT_NEAR(stick.HandleAt().y, 80.0f, 1e-3f);
  EXPECT_NEAR(stick.Axes().x, 0.6f, 1e-4f);
  EXPECT_NEAR(stick.Axes().y, 0.8f, 1e-4f);
  EXPECT_LE(glm::length(stick.Axes()), 1.0f + 1e-6f);

  // Let go: the handle springs back and the axes ease to zero; a press alone moves nothing.
  stick.Pointer(PointerPhase::Release, kRestX + 150.0f, kRestY - 200.0f);
  stick.engine->StepSeconds(2.0);
  EXPECT_NEAR(glm::length(stick.HandleAt()), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::length(stick.Axes()), 0.0f, 1e-4f);
  stick.Pointer(PointerPhase::Press, kRestX + 40.0f, kRestY);
  stick.engine->StepSeconds(0.5);
  EXPECT_NEAR(glm::length(stick.HandleAt()), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::length(stick.Axes()), 0.0f, 1e-4f);
}

TEST(TouchJoystickTest, MovesWhileTheGameIsPaused) {
  Stick stick([](TouchJoystick&) {});
  stick.engine->GetClock().SetTimeScale(0.0f);
  stick.Drag(100.0f, 0.0f);
  stick.engine->StepSeconds(0.5);
  EXPECT_GT(stick.HandleAt().x, 99.0f);
  EXPECT_GT(stick.Axes().x, 0.95f);
}

TEST(TouchJoystickTest, WritesNothingUntilTheEndOfItsFirstFrame) {
  InputAxisRegistry::Register("TestStickH").Update(0.7f);
  engine::Engine engine;
  engine.RegisterScene("Pad", [](engine::Scene& scene) {
    engine::SceneObject& base = scene.CreateObject("Canvas");
    base.AddComponent<engine::Canvas>();
    base.AddComponent<engine::RectTransform>();
    engine::SceneObject& handle = base.CreateChild("Handle");
    handle.AddComponent<engine::RectTransform>();
    handle.AddComponent<TouchJoystick>().horizontalAxisName = "TestStickH";
  });
  engine.LoadSceneNow("Pad");
  engine.Step();
  EXPECT_EQ(InputAxisRegistry::Value("TestStickH"), 0.7f) << "set up at the end of the first frame";
  engine.Step();
  EXPECT_EQ(InputAxisRegistry::Value("TestStickH"), 0.0f) << "written from the second frame on";
}

TEST(TouchJoystickTest, OnlyHorizontalNeitherCreatesNorWritesTheVerticalAxis) {
  Stick stick([](TouchJoystick& s) {
    s.axesToUse = AxisOption::OnlyHorizontal;
    s.verticalAxisName = "TestStickOnlyV";
  });
  stick.Drag(60.0f, -80.0f);
  stick.engine->StepSeconds(1.0);
  EXPECT_GT(stick.Axes().x, 0.5f);
  EXPECT_FALSE(InputAxisRegistry::Has("TestStickOnlyV"));
}

TEST(TouchJoystickTest, AZeroRangeCollapsesEveryDragAndDividesByOne) {
  Stick stick(Instant);
  stick.Drag(50.0f, 0.0f);
  EXPECT_NEAR(stick.Axes().x, 0.5f, 1e-6f);
  // The handle still stands 50 out: divided by 1 that is far past 1, so the output is 1.
  stick.joystick->MovementRange = 0;
  stick.engine->Step();
  EXPECT_NEAR(stick.Axes().x, 1.0f, 1e-6f);
  stick.Pointer(PointerPhase::Drag, kRestX + 80.0f, kRestY);
  EXPECT_EQ(stick.HandleAt(), glm::vec2(0.0f));
  EXPECT_EQ(stick.Axes(), glm::vec2(0.0f));
}

TEST(TouchJoystickTest, ANegativeRangeCountsAsZero) {
  Stick stick([](TouchJoystick& s) {
    Instant(s);
    s.MovementRange = -100;
  });
  stick.Drag(250.0f, 0.0f);
  EXPECT_EQ(stick.HandleAt(), glm::vec2(0.0f)) << "not turned inside out";
  EXPECT_EQ(stick.Axes(), glm::vec2(0.0f));
}

// The horizontal axis at the same moments of one drag to full right and its release. An
// event reaches the stick at a frame's start and that whole frame's time acts on it, so each
// is posted one frame after its moment; every moment is a whole number of frames at 30, 60
// and 120 frames a second.
std::vector<float> DragTimeline(double fps) {
  Stick stick([](TouchJoystick&) {}, fps);
  engine::Engine& engine = *stick.engine;
  const auto step_to = [&](double t) {
    while (engine.GetClock().UnscaledNow() + 1e-9 < t) engine.Step();
  };
  const auto post_at = [&](double t, PointerPhase phase, float dx) {
    step_to(t);
    engine.PostPointer({phase, kRestX + dx, kRestY});
  };
  std::vector<float> values;
  post_at(0.5, PointerPhase::Press, 0.0f);
  engine.PostPointer({PointerPhase::Drag, kRestX + 100.0f, kRestY});
  for (double t : {0.6, 0.7, 0.8, 1.1}) {
    step_to(t);
    values.push_back(stick.Axes().x);
  }
  post_at(1.1, PointerPhase::Release, 100.0f);
  for (double t : {1.2, 1.3, 1.5}) {
    step_to(t);
    values.push_back(stick.Axes().x);
  }
  return values;
}

TEST(TouchJoystickTest, TheSameDragGivesTheSameAxesAtAnyFrameRate) {
  const std::vector<float> at60 = DragTimeline(60.0);
  for (double fps : {30.0, 120.0}) {
    const std::vector<float> other = DragTimeline(fps);
    ASSERT_EQ(other.size(), at60.size());
    // Each smoothing alone is exact at any frame rate; the second one follows the first at
    // frame steps, which leaves a few hundredths (a fixed share per frame would be off by
    // tenths).
    for (size_t i = 0; i < other.size(); ++i) EXPECT_NEAR(other[i], at60[i], 0.05f) << fps << " fps, sample " << i;
  }
  EXPECT_GT(at60[3], 0.9f);
}

TEST(TouchJoystickTest, APressWithNoLocalPointGrabsWithNoOffset) {
  Stick stick(Instant);
  stick.Drag(50.0f, 0.0f);
  // Released, but still halfway out at the next press (no return), which cannot be converted.
  stick.joystick->handleReturnRate = 0.0f;
  stick.Pointer(PointerPhase::Release, kRestX + 50.0f, kRestY);
  stick.joystick->canvas->SetRenderMode(engine::CanvasRenderMode::WorldSpace);
  stick.Pointer(PointerPhase::Press, kRestX + 40.0f, kRestY);
  stick.joystick->canvas->SetRenderMode(engine::CanvasRenderMode::ScreenSpaceOverlay);
  stick.Pointer(PointerPhase::Drag, kRestX + 60.0f, kRestY);
  EXPECT_NEAR(stick.HandleAt().x, 60.0f, 1e-4f) << "the handle goes to the finger, not 50 past it";
}

TEST(TouchJoystickTest, ALostReleaseLetsGoAndZeroesTheAxes) {
  const std::vector<std::pair<std::string, std::function<void(Stick&)>>> ways = {
      {"focus lost", [](Stick& s) { s.engine->PostFocus(false); }},
      {"disabled", [](Stick& s) { s.joystick->SetEnabled(false); }},
      {"destroyed", [](Stick& s) { s.engine->Destroy(s.joystick->Owner()); }},
  };
  for (const auto& [name, lose] : ways) {
    Stick stick([](TouchJoystick&) {});
    stick.Drag(100.0f, 0.0f);
    stick.engine->StepSeconds(0.5);
    ASSERT_GT(stick.Axes().x, 0.9f) << name;
    lose(stick);
    stick.engine->Step();
    EXPECT_EQ(stick.Axes(), glm::vec2(0.0f)) << name;
    // The touch's later drags move nothing until a new press.
    stick.Pointer(PointerPhase::Drag, kRestX + 100.0f, kRestY);
    stick.engine->StepSeconds(0.5);
    EXPECT_EQ(stick.Axes(), glm::vec2(0.0f)) << name;
  }
}

}  // namespace
}  // namespace game
