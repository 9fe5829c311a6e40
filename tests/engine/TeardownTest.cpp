// Teardown, deactivation and scene loads that hooks provoke while the engine walks the scene.

#include "Probe.h"

#include "engine/log/Log.h"
#include "engine/scene/FindInScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace engine::testing {
namespace {

using Hooks = std::vector<std::string>;

// Counts before each wait, so the count goes up once when the routine starts and once more for
// each frame it is resumed in.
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
  // One tick comes from StartRoutine itself, which runs the routine up to its first wait, and
  // three from the frames: 1 + 3 = 4. Disabling the behaviour took none of them away.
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
  // Handed to the probes created during teardown. The vector must outlive the engine, because
  // those probes may be torn down as late as the engine's own destruction.
  std::vector<std::string>* log = nullptr;
  bool spawn = false;
  void OnTeardown() override {
    Probe::OnTeardown();
    // Switching off and on again would normally bring another disabled and enabled pair. The
    // expected list has neither after "reviver:teardown", which shows that an object in teardown
    // gets no more hooks.
    Owner().SetActive(false);
    Owner().SetActive(true);
    if (spawn) {
      // Cleared before anything is created, so the pair of objects is made at most once.
      spawn = false;
      Owner().GetScene().CreateObject("spawned-root").AddComponent<Probe>(log, "root");
      Owner().CreateChild("spawned-child").AddComponent<Probe>(log, "child");
    }
  }
};

// Runs the same teardown twice, once through Destroy and once through a scene switch. The hook
// order must match up to the point where the old scene takes its remaining root down.
TEST(Teardown, NothingRunsAfterTeardownAndObjectsCreatedInItAreTornDownToo) {
  for (bool by_scene_switch : {false, true}) {
    SCOPED_TRACE(by_scene_switch);
    // Declared before the fixture and therefore destroyed after it. In the Destroy case the
    // spawned root lives until the engine goes, and its hooks still write here then.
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
    // Drops what the load and the first frame recorded, so the list starts with the teardown.
    hooks.clear();
    if (by_scene_switch) {
      SceneLoader::Load("B");
    } else {
      Destroy(*FindInScene::Named("reviver"));
    }
    f.engine.Step();
    // Per-frame hooks depend on which objects are still alive in the step; only the lifecycle
    // hooks are compared.
    std::erase_if(hooks, [](const std::string& h) { return h.ends_with(":frame") || h.ends_with(":gui"); });
    Hooks expected{"reviver:disabled", "reviver:teardown", "root:created", "root:enabled", "child:created",
                   "child:enabled",    "child:disabled",   "child:teardown"};
    // The new root belongs to the scene that ends; the new child to the object destroyed.
    if (by_scene_switch) expected.insert(expected.end(), {"root:disabled", "root:teardown"});
    EXPECT_EQ(hooks, expected);
  }
}

// Tries to load scene "B" at once from wherever the engine calls it.
class SceneLoaderNow : public SceneBehaviour {
 public:
  enum class From { Frame, Enabled, Routine, MethodByName, Teardown };
  explicit SceneLoaderNow(From from, std::vector<int>* results) : from_(from), results_(results) {}
  void OnEnabled() override { Try(From::Enabled); }
  void OnFrame() override { Try(From::Frame); }
  void OnTeardown() override { Try(From::Teardown); }
  // The attempt comes before the first wait, so it happens inside StartRoutine and the test needs
  // no frame step to see its result.
  TimedRoutine LoadInRoutine() {
    Try(From::Routine);
    co_await RoutineWait::NextFrame();
  }
  void LoadByName() { Try(From::MethodByName); }
  // The table is built once and chained to the base class's table; the string in it is what
  // NamedMessage looks up.
  const MethodTable& ExposedMethods() const override {
    static const MethodTable table = MethodTable(&BaseMethods()).Method("LoadByName", &SceneLoaderNow::LoadByName);
    return table;
  }

 private:
  // Every hook calls this, but only the one chosen in the constructor attempts the load. Each
  // attempt adds one entry, 1 for loaded and 0 for refused, so the list also shows how often the
  // hook ran.
  void Try(From from) {
    if (from == from_) results_->push_back(Engine::Current().LoadSceneNow("B") ? 1 : 0);
  }
  From from_;
  std::vector<int>* results_;
};

// Loading at once would free the caller: refused wherever a scene or the engine is being
// built, run or torn down, with an error, and nothing changes.
TEST(Teardown, LoadSceneNowIsRefusedWhereverASceneOrTheEngineIsBuiltRunOrTornDown) {
  using From = SceneLoaderNow::From;
  struct Case {
    const char* name;
    From from;
    std::function<void(Engine&, SceneLoaderNow&)> provoke;
    const char* error;
  };
  const char* const kRunning = "Scene \"B\" cannot be loaded at once while a frame, a scene load or a behaviour's code runs";
  const Case cases[] = {
      {"a frame", From::Frame, [](Engine& e, SceneLoaderNow&) { e.Step(); }, kRunning},
      {"an object activated between frames", From::Enabled,
       [](Engine&, SceneLoaderNow& c) {
         c.Owner().SetActive(false);
         c.Owner().SetActive(true);
       },
       kRunning},
      {"a routine started between frames", From::Routine,
       [](Engine&, SceneLoaderNow& c) { c.StartRoutine(c.LoadInRoutine()); }, kRunning},
      {"a method called by name between frames", From::MethodByName,
       [](Engine&, SceneLoaderNow& c) { NamedMessage(c.Owner(), "LoadByName"); }, kRunning},
      {"a teardown in a scene switch", From::Teardown, [](Engine& e, SceneLoaderNow&) { e.LoadSceneNow("C"); },
       kRunning},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled only after scene "A" has loaded, so an error logged during that load cannot satisfy
    // the check. It is declared outside the inner block so that it outlives the engine.
    std::optional<CapturingLogSink> log;
    std::vector<int> results;
    {
      EngineFixture f;
      SceneLoaderNow* caller = nullptr;
      f.Scene("A", [&](Scene& s) { caller = &s.CreateObject("caller").AddComponent<SceneLoaderNow>(c.from, &results); });
      f.Scene("B", [](Scene& s) { s.CreateObject("b"); });
      f.Scene("C", [](Scene& s) { s.CreateObject("c"); });
      // In the OnEnabled case this load already contains a refused attempt at "B"; the outer load
      // must still succeed.
      ASSERT_TRUE(f.engine.LoadSceneNow("A"));
      results.clear();  // the first OnEnabled ran inside the load
      log.emplace();
      c.provoke(f.engine, *caller);
      // Exactly one entry: the provoked hook ran once and its load was refused.
      EXPECT_EQ(results, std::vector<int>{0});
      EXPECT_NE(f.engine.ActiveSceneName(), "B");
      EXPECT_TRUE(log->Contains(LogLevel::Error, c.error));
    }
  }
}

// Leaving the inner block destroys the engine, and that runs the teardown hook. The log and the
// results are declared outside it so they can be read afterwards. The error differs from the one
// given while the engine runs.
TEST(Teardown, LoadSceneNowInTeardownWhileTheEngineIsDestroyedIsRefused) {
  CapturingLogSink log;
  std::vector<int> results;
  {
    EngineFixture f;
    f.Scene("A", [&](Scene& s) {
      s.CreateObject("caller").AddComponent<SceneLoaderNow>(SceneLoaderNow::From::Teardown, &results);
    });
    f.Scene("B", [](Scene& s) { s.CreateObject("b"); });
    f.engine.LoadSceneNow("A");
    f.engine.Step();
  }
  EXPECT_EQ(results, std::vector<int>{0});
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene \"B\" cannot be loaded: the engine is being destroyed"));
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
  // C++ checks access against the type a call is made through, so a virtual call through the base
  // class reaches this override although it is private.
  void OnFrame() override { ++frames; }
};

TEST(Teardown, HooksReachEveryOverrideWhereverItIsDeclared) {
  EngineFixture f;
  GuiDerived* derived = nullptr;
  PrivateFrame* hidden = nullptr;
  f.Scene("A", [&](Scene& s) {
    // A behaviour that overrides no hook shares the scene with the two that do.
    s.CreateObject("quiet").AddComponent<SceneBehaviour>();
    derived = &s.CreateObject("derived").AddComponent<GuiDerived>();
    hidden = &s.CreateObject("hidden").AddComponent<PrivateFrame>();
  });
  f.engine.LoadSceneNow("A");
  f.engine.StepFrames(2);
  EXPECT_EQ(derived->gui, 2 * Engine::kGuiEventsPerFrame);
  EXPECT_EQ(hidden->frames, 2);
}

// The id tells the test which of several behaviours of the same type a lookup returned.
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
    // Lookup goes depth first, so the marker two levels below "a" comes before the one on the
    // later root "b": 3 is found before 4.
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
  // This hides markers 2 and 3 together, as both sit below "a", and leaves 4 as the first. Once
  // "b" is destroyed as well, no active marker remains.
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
  // Indexing by 0, 2, 4, 6 relies on destroyed children staying in the list until the step. If
  // they left at once, the second call would hit "3" instead of "2".
  for (int i = 0; i < 8; i += 2) Destroy(*root.Child(i));
  Destroy(*root.Child(2));  // twice in one frame
  f.engine.Step();
  std::string names;
  for (int i = 0; i < root.ChildCount(); ++i) names += root.Child(i)->Name();
  EXPECT_EQ(names, "1357");
  // Eight markers less four destroyed; the repeated Destroy must not take a fifth.
  EXPECT_EQ(f.engine.Behaviours().size(), 4u);
}

// Each object knows its place among its siblings however the list changed, and the first of a
// type follows that order.
TEST(Teardown, SiblingIndicesFollowEveryChangeOfTheirList) {
  EngineFixture f;
  f.Scene("A", [](Scene& s) {
    SceneObject& root = s.CreateObject("root");
    for (int i = 0; i < 6; ++i) root.CreateChild(std::to_string(i)).AddComponent<Marker>(i);
    s.CreateObject("other");
  });
  f.engine.LoadSceneNow("A");
  Scene& scene = *f.engine.ActiveScene();
  SceneObject& root = *scene.Root(0);
  // Checks both lists, the children of "root" and the scene's roots, because a re-parent takes
  // from one and adds to the other.
  auto numbered = [&] {
    for (int i = 0; i < root.ChildCount(); ++i) {
      if (root.Child(i)->SiblingIndex() != i) return false;
    }
    for (int i = 0; i < scene.RootCount(); ++i) {
      if (scene.Root(i)->SiblingIndex() != i) return false;
    }
    return true;
  };
  EXPECT_TRUE(numbered());
  Destroy(*root.Child(1));
  f.engine.Step();
  EXPECT_TRUE(numbered()) << "after a destroy";
  // "1" is gone, so child 0 is still "0". It becomes the last root, after "root" and "other",
  // which makes marker 2 the first in the hierarchy.
  root.Child(0)->SetParent(nullptr);  // out of the middle of one list, onto the end of another
  EXPECT_TRUE(numbered()) << "after a re-parent";
  EXPECT_EQ(FindInScene::First<Marker>()->id, 2);
  // The roots are now "other" and "0", so "0" moves from index 2 to 1. Marker 0 is met before the
  // markers under "root", which now hangs below it.
  root.SetParent(scene.FindPath("0"));  // the first root leaves the roots
  EXPECT_TRUE(numbered()) << "after a root left";
  EXPECT_EQ(scene.FindPath("0")->SiblingIndex(), 1);
  EXPECT_EQ(FindInScene::First<Marker>()->id, 0) << "its new parent comes before it now";
}

}  // namespace
}  // namespace engine::testing
