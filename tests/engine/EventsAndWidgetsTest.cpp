/*
 * Checks event listeners, the seeded random generator, and the slider and button rules. The
 * EditorEvent tests compare listeners set in a scene builder, which survive RemoveAllListeners,
 * with those added from code, which do not. The tests that need scene objects build them in a
 * lambda, load the scene, and then use raw pointers captured while building.
 */
#include "Probe.h"

#include "engine/core/EditorEvent.h"
#include "engine/core/Random.h"
#include "engine/ui/Widgets.h"

#include <gtest/gtest.h>

#include <set>

namespace engine::testing {
namespace {

class Counter : public SceneBehaviour {
 public:
  int hits = 0;
  int last = 0;
  void Hit() { ++hits; }
  void Set(int value) { last = value; }
};

TEST(EditorEvent, RemoveAllListenersKeepsTheSceneSetOnesAndSkipsDeadTargets) {
  EngineFixture f;
  Counter* kept = nullptr;
  Counter* doomed = nullptr;
  SceneObject* panel = nullptr;
  EditorEvent<> click;
  f.Scene("A", [&](Scene& s) {
    kept = &s.CreateObject("kept").AddComponent<Counter>();
    doomed = &s.CreateObject("doomed").AddComponent<Counter>();
    panel = &s.CreateObject("panel");
    click.AddSceneListener(Handle<Counter>(kept), &Counter::Hit);
    // The 4 is stored with the listener, so Set receives it although the event itself carries no
    // argument.
    click.AddSceneListener(Handle<Counter>(kept), &Counter::Set, 4);
    click.AddSceneListener(Handle<Counter>(doomed), &Counter::Hit);
    click.AddSceneListener(Handle<SceneObject>(panel), &SceneObject::SetActive, false);
  });
  f.engine.LoadSceneNow("A");
  int code_calls = 0;
  click.AddListener([&] { ++code_calls; });
  // Destruction waits for the end of a frame, so the Step is needed before Invoke can meet a dead
  // target.
  Destroy(doomed->Owner());
  f.engine.Step();

  click.Invoke();
  click.RemoveAllListeners();
  click.Invoke();
  EXPECT_EQ(kept->hits, 2);
  EXPECT_EQ(kept->last, 4);
  EXPECT_EQ(code_calls, 1);
  EXPECT_FALSE(panel->ActiveSelf());
  // The count still includes the listener whose target is gone. Of the code listener nothing is
  // left, hence one code call against two hits.
  EXPECT_EQ(click.SceneListenerCount(), 4);
  EXPECT_EQ(click.ListenerCount(), 0);
}

TEST(EditorEvent, AListenerMayRemoveItselfWhileTheEventRuns) {
  EditorEvent<int> event;
  std::vector<int> seen;
  // Captured by reference, because the id is known only after AddListener has returned.
  ListenerId self = 0;
  self = event.AddListener([&](int v) {
    seen.push_back(v);
    event.RemoveListener(self);
    event.AddListener([&](int w) { seen.push_back(100 + w); });
  });
  event.AddListener([&](int v) { seen.push_back(10 + v); });
  event.Invoke(1);
  event.Invoke(2);
  // Invoke(1) gives 1 and 11; the listener added meanwhile waits for Invoke(2), which gives 12 and
  // then 102.
  EXPECT_EQ(seen, (std::vector<int>{1, 11, 12, 102}));
}

TEST(Random, IntegerRangeIsHalfOpenAndSeedsRepeat) {
  Random a(7), b(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = a.Range(0, 3);
    EXPECT_EQ(v, b.Range(0, 3));
    seen.insert(v);
    const float x = a.Range(0.5f, 1.0f);
    // The result is dropped, but b must draw as often as a or the next comparison would be out of
    // step.
    b.Range(0.5f, 1.0f);
    EXPECT_GE(x, 0.5f);
    EXPECT_LE(x, 1.0f);
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
  // An empty range yields its lower bound.
  EXPECT_EQ(a.Range(5, 5), 5);
}

TEST(Widgets, SliderRaisesItsEventOnlyOnChangeAndButtonsRefuseWhatAPersonCouldNotPress) {
  EngineFixture f;
  Slider* slider = nullptr;
  Button* button = nullptr;
  CanvasGroup* group = nullptr;
  f.Scene("A", [&](Scene& s) {
    SceneObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    slider = &canvas.CreateChild("Slider").AddComponent<Slider>(0.0f, 1.0f, 1.0f);
    SceneObject& hud = canvas.CreateChild("Hud");
    group = &hud.AddComponent<CanvasGroup>();
    button = &hud.CreateChild("Button").AddComponent<Button>();
  });
  f.engine.LoadSceneNow("A");
  std::vector<float> values;
  slider->OnValueChanged.AddListener([&](float v) { values.push_back(v); });
  slider->SetValue(1.0f);
  slider->SetValue(0.25f);
  slider->SetValue(7.0f);
  // Setting 1 on a slider already at 1 raises nothing; 0.25 is a change; 7 is clamped to 1, again
  // a change.
  EXPECT_EQ(values, (std::vector<float>{0.25f, 1.0f}));

  int clicks = 0;
  button->OnClick.AddListener([&] { ++clicks; });
  EXPECT_EQ(button->Tap(), "");
  group->SetBlocksInput(false);
  EXPECT_EQ(button->Tap(), "its panel does not take input");
  group->SetBlocksInput(true);
  button->SetInteractable(false);
  EXPECT_EQ(button->Tap(), "it is not interactable");
  button->SetInteractable(true);
  // The button's own active flag is untouched; hiding its parent is enough for the refusal.
  button->Owner().Parent()->SetActive(false);
  EXPECT_EQ(button->Tap(), "it is hidden");
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine::testing
