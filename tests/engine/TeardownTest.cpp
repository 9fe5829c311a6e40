// Teardown, deactivation and scene loads that hooks provoke while the engine walks the scene.

#include "Probe.h"

#include "engine/log/Log.h"
#include "engine/scene/FindInScene.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

using Hooks = std::vector<std::string>;

class Ticker : public SceneBehaviour {
 public:
  int ticks = 0;
  TimedRoutine Tick() {
    for (;;) {
      ++ticks;
      co_await RoutineWait::NextFrame();
    }
  }
};

TEST(Teardown, DisablingABehaviourOrDeactivatingItsObjectKeepsItsRoutinesDestroyingItEndsThem) {
  EngineFixture f;
  Ticker* ticker = nullptr;
  f.Scene("A", [&](Scene& s) { ticker = &s.CreateObject("t").AddComponent<Ticker>(); });
  f.engine.LoadSceneNow("A");
  f.engine.Step();
  ticker->StartRoutine(ticker->Tick());
  ticker->SetEnabled(false);
  f.engine.StepFrames(3);
  EXPECT_EQ(ticker->ticks, 4);
  EXPECT_EQ(ticker->RunningRoutineCount(), 1);
  ticker->Owner().SetActive(false);
  f.engine.StepFrames(2);
  EXPECT_EQ(ticker->ticks, 6) << "a routine runs on while its object is inactive";
  ticker->Owner().SetActive(true);
  f.engine.Step();
  EXPECT_EQ(ticker->ticks, 7) << "and is not started again by the reactivation";
  EXPECT_EQ(ticker->RunningRoutineCount(), 1);
  Destroy(ticker->Owner());
  f.engine.Step();
  EXPECT_EQ(f.engine.Routines().RunningCount(), 0);
}

// Re-activates its own object in its teardown, and creates objects there.
class Reviver : public Probe {
 public:
  using Probe::Probe;
  std::vector<std::string>* log = nullptr;
  bool spawn = false;
  void OnTeardown() override {
    Probe::OnTeardown();
    Owner().SetActive(false);
    Owner().SetActive(true);
    if (spawn) {
      spawn = false;
      Owner().GetScene().CreateObject("spawned-root").AddComponent<Probe>(log, "root");
      Owner().CreateChild("spawned-child").AddComponent<Probe>(log, "child");
    }
  }
};

TEST(Teardown, NothingRunsAfterTeardownAndObjectsCreatedInItAreTornDownToo) {
  for (bool by_scene_switch : {false, true}) {
    SCOPED_TRACE(by_scene_switch);
    Hooks hooks;
    EngineFixture f;
    f.Scene("A", [&](Scene& s) {
      Reviver& r = s.CreateObject("reviver").AddComponent<Reviver>(&hooks, "reviver");
      r.log = &hooks;
      r.spawn = true;
    });
    f.Scene("B", [](Scene& s) { s.CreateObject("b"); });
    f.engine.LoadSceneNow("A");
    f.engine.Step();
    hooks.clear();
    if (by_scene_switch) {
      SceneLoader::Load("B");
    } else {
      Destroy(*FindInScene::Named("reviver"));
    }
    f.engine.Step();
    std::erase_if(hooks, [](const std::string& h) { return h.ends_with(":frame") || h.ends_with(":gui"); });
    Hooks expected{"reviver:disabled", "reviver:teardown", "root:created", "root:enabled", "child:created",
                   "child:enabled",    "child:disabled",   "child:teardown"};
    // The new root belongs to the scene that ends; the new child to the object destroyed.
    if (by_scene_switch) expected.insert(expected.end(), {"root:disabled", "root:teardown"});
    EXPECT_EQ(hooks, expected);
  }
}

class SceneLoaderNow : public SceneBehaviour {
 public:
  bool loaded = true;
  void OnFrame() override { loaded = Engine::Current().LoadSceneNow("B"); }
};

TEST(Teardown, LoadSceneNowInsideAFrameIsRefusedWithAnError) {
  CapturingLogSink log;
  EngineFixture f;
  SceneLoaderNow* caller = nullptr;
  f.Scene("A", [&](Scene& s) { caller = &s.CreateObject("caller").AddComponent<SceneLoaderNow>(); });
  f.Scene("B", [](Scene& s) { s.CreateObject("b"); });
  f.engine.LoadSceneNow("A");
  f.engine.Step();
  EXPECT_FALSE(caller->loaded);
  EXPECT_EQ(f.engine.ActiveSceneName(), "A");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene \"B\" cannot be loaded at once while a frame"));
}

// The engine calls a per-frame hook only where a class overrides it; an override in a base
// class or a private one counts.
class GuiBase : public SceneBehaviour {
 public:
  int gui = 0;
  void OnGui() override { ++gui; }
};
class GuiDerived : public GuiBase {};
class PrivateFrame : public SceneBehaviour {
 public:
  int frames = 0;

 private:
  void OnFrame() override { ++frames; }
};

TEST(Teardown, HooksReachEveryOverrideWhereverItIsDeclared) {
  EngineFixture f;
  GuiDerived* derived = nullptr;
  PrivateFrame* hidden = nullptr;
  f.Scene("A", [&](Scene& s) {
    s.CreateObject("quiet").AddComponent<SceneBehaviour>();
    derived = &s.CreateObject("derived").AddComponent<GuiDerived>();
    hidden = &s.CreateObject("hidden").AddComponent<PrivateFrame>();
  });
  f.engine.LoadSceneNow("A");
  f.engine.StepFrames(2);
  EXPECT_EQ(derived->gui, 2 * Engine::kGuiEventsPerFrame);
  EXPECT_EQ(hidden->frames, 2);
}

class Marker : public SceneBehaviour {
 public:
  explicit Marker(int id) : id(id) {}
  int id;
};

TEST(Teardown, LookupByTypeFindsTheFirstInTheHierarchyAndSeesChangesAtOnce) {
  EngineFixture f;
  SceneObject* late_parent = nullptr;
  f.Scene("A", [&](Scene& s) {
    SceneObject& a = s.CreateObject("a");
    a.CreateChild("a1").CreateChild("a11").AddComponent<Marker>(3);
    late_parent = &s.CreateObject("b");
    late_parent->AddComponent<Marker>(4);
  });
  f.engine.LoadSceneNow("A");
  ASSERT_NE(FindInScene::First<Marker>(), nullptr);
  EXPECT_EQ(FindInScene::First<Marker>()->id, 3);
  // Added later, but earlier in the hierarchy: it is the first now.
  f.engine.ActiveScene()->FindPath("a/a1")->AddComponent<Marker>(2);
  EXPECT_EQ(FindInScene::First<Marker>()->id, 2);
  EXPECT_NE(FindInScene::First<SceneBehaviour>(), nullptr) << "a base class finds its derived ones";
  f.engine.ActiveScene()->FindPath("a")->SetActive(false);
  EXPECT_EQ(FindInScene::First<Marker>()->id, 4);
  Destroy(*late_parent);
  f.engine.Step();
  EXPECT_EQ(FindInScene::First<Marker>(), nullptr);
}

TEST(Teardown, DestroyingEveryOtherSiblingKeepsTheOrderOfTheRest) {
  EngineFixture f;
  f.Scene("A", [](Scene& s) {
    SceneObject& root = s.CreateObject("root");
    for (int i = 0; i < 8; ++i) root.CreateChild(std::to_string(i)).AddComponent<Marker>(i);
  });
  f.engine.LoadSceneNow("A");
  SceneObject& root = *f.engine.ActiveScene()->Root(0);
  for (int i = 0; i < 8; i += 2) Destroy(*root.Child(i));
  Destroy(*root.Child(2));  // twice in one frame
  f.engine.Step();
  std::string names;
  for (int i = 0; i < root.ChildCount(); ++i) names += root.Child(i)->Name();
  EXPECT_EQ(names, "1357");
  EXPECT_EQ(f.engine.Behaviours().size(), 4u);
}

}  // namespace
}  // namespace engine::testing
