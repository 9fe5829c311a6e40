/*
 * Pins down when hooks run, using probes that write into a shared list which the tests compare as
 * a whole. Loading a scene creates and enables its active behaviours, and the next Step starts
 * them and runs the frame. Scene changes requested through SceneLoader, destruction, posted work
 * and pointer events take effect during a later Step, so the tests request something, step, and
 * then look. Further tests cover persistent objects, moving objects in the hierarchy, and hooks
 * that change the hierarchy while it is being activated.
 */
#include "Probe.h"

#include "engine/log/Log.h"
#include "engine/scene/FindInScene.h"
#include "engine/ui/Widgets.h"

#include <gtest/gtest.h>

#include <thread>

namespace engine::testing {
namespace {

using Hooks = std::vector<std::string>;

// Starts a routine and a delayed call from Start, so that one list shows where both fall among the
// hooks of a frame.
class OrderProbe : public Probe {
 public:
  using Probe::Probe;
  void Start() override {
    Probe::Start();
    StartRoutine(Routine());
    // Even a delay of 0 does not run in the frame that asks for it: "delayed" is recorded in frame
    // 1, after the routine.
    DelayedCall("Delayed", 0);
  }
  void Delayed() { Record("delayed"); }
  const MethodTable& ExposedMethods() const override {
    // Chained to the base class's table, and static so that it is built once. DelayedCall finds
    // the method by the name given here.
    static const MethodTable table = MethodTable(&BaseMethods()).Method("Delayed", &OrderProbe::Delayed);
    return table;
  }

 private:
  TimedRoutine Routine() {
    // The body runs up to this wait inside StartRoutine, so without it "routine" would be recorded
    // during Start.
    co_await RoutineWait::NextFrame();
    Record("routine");
    co_await RoutineWait::EndOfFrame();
    Record("end-of-frame");
  }
};

TEST(Lifecycle, OneFrameRunsItsStepsInTheDocumentedOrder) {
  Hooks hooks;
  EngineFixture f;
  f.Scene("A", [&](Scene& s) { s.CreateObject("probe").AddComponent<OrderProbe>(&hooks); });
  f.engine.LoadSceneNow("A");
  // Loading does not call Start; that waits for the first frame.
  EXPECT_EQ(hooks, (Hooks{"created", "enabled"}));
  hooks.clear();

  f.engine.Step();  // frame 0: Start, first frame
  // OnGui runs twice in a frame, hence the pair.
  EXPECT_EQ(hooks, (Hooks{"start", "frame", "gui", "gui"}));
  hooks.clear();

  // The focus change is queued and delivered at the event step, which comes before OnFrame.
  f.engine.PostFocus(false);
  f.engine.Step();  // frame 1: events, frame, routine, delayed call, GUI, end of frame
  EXPECT_EQ(hooks, (Hooks{"unfocus", "frame", "routine", "delayed", "gui", "gui", "end-of-frame"}));
}

TEST(Lifecycle, ActiveFlagsDriveEnableDisableAndStartRunsOnce) {
  Hooks hooks;
  EngineFixture f;
  SceneObject* parent = nullptr;
  Probe* probe = nullptr;
  f.Scene("A", [&](Scene& s) {
    parent = &s.CreateObject("parent");
    // Set before the child exists, so the load passes the child by until the parent is activated
    // below.
    parent->SetActive(false);
    probe = &parent->CreateChild("child").AddComponent<Probe>(&hooks);
  });
  f.engine.LoadSceneNow("A");
  f.engine.Step();
  EXPECT_TRUE(hooks.empty()) << "an inactive object's behaviour is not even created";

  parent->SetActive(true);
  f.engine.Step();
  parent->SetActive(false);
  parent->SetActive(true);
  probe->SetEnabled(false);
  f.engine.Step();
  probe->SetEnabled(true);
  // The first activation gives created and enabled, and the step gives start to gui. Switching the
  // parent off and on adds disabled and enabled, and so does the behaviour's own flag. The second
  // Step adds nothing, as the probe is disabled then.
  EXPECT_EQ(hooks, (Hooks{"created", "enabled", "start", "frame", "gui", "gui", "disabled", "enabled", "disabled",
                          "enabled"}));
  hooks.clear();

  Destroy(*parent);
  EXPECT_TRUE(hooks.empty()) << "destruction is deferred to the end of the frame";
  // Must be taken while the probe still exists. After the Step the raw pointer dangles, and only
  // the handle can be asked.
  Handle<Probe> handle(probe);
  f.engine.Step();
  EXPECT_EQ(hooks, (Hooks{"frame", "gui", "gui", "disabled", "teardown"}));
  EXPECT_FALSE(handle);
  EXPECT_EQ(FindInScene::Named("child"), nullptr);
}

TEST(Lifecycle, ComponentAddedToALiveObjectIsCreatedAtOnce) {
  Hooks hooks;
  EngineFixture f;
  f.Scene("A", [](Scene& s) { s.CreateObject("o"); });
  f.engine.LoadSceneNow("A");
  // The object is already active, so both hooks run before AddComponent returns.
  FindInScene::Named("o")->AddComponent<Probe>(&hooks);
  EXPECT_EQ(hooks, (Hooks{"created", "enabled"}));
  f.engine.Step();
  EXPECT_EQ(hooks.at(2), "start");
}

TEST(Scenes, PersistentObjectSurvivesALoadAndIsFoundFromTheNextScene) {
  Hooks hooks;
  EngineFixture f;
  f.Scene("A", [&](Scene& s) {
    SceneObject& keeper = s.CreateObject("keeper");
    keeper.SetTag("AdmobInterstitialAd");
    keeper.AddComponent<Probe>(&hooks, "keeper");
    s.CreateObject("local").AddComponent<Probe>(&hooks, "local");
  });
  f.Scene("B", [](Scene& s) { s.CreateObject("b"); });
  std::vector<std::string> loaded;
  f.engine.SceneLoaded().Add([&](const SceneLoadedEvent& e) { loaded.push_back(e.scene_name); });

  f.engine.LoadSceneNow("A");
  // Has to come before the change to B, which tears down what still belongs to A.
  PersistAcrossScenes(*FindInScene::Named("keeper"));
  f.engine.Step();
  hooks.clear();
  // Load only requests the change. The next Step first gives A a whole frame, so "local" still
  // gets its frame and gui hooks before it is disabled and torn down.
  ASSERT_TRUE(SceneLoader::Load("B"));
  f.engine.Step();

  EXPECT_EQ(SceneLoader::ActiveSceneName(), "B");
  EXPECT_EQ(loaded, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(hooks, (Hooks{"keeper:frame", "local:frame", "keeper:gui", "local:gui", "keeper:gui", "local:gui",
                          "local:disabled", "local:teardown"}));
  EXPECT_NE(FindInScene::First<Probe>(), nullptr);
  EXPECT_EQ(FindInScene::AllWithTag("AdmobInterstitialAd").size(), 1u);
  EXPECT_EQ(FindInScene::Named("local"), nullptr);
}

TEST(Scenes, UnknownSceneIsAClearErrorAndTheCurrentSceneStays) {
  CapturingLogSink log;
  EngineFixture f;
  f.Scene("A", [](Scene& s) { s.CreateObject("a"); });
  f.engine.LoadSceneNow("A");
  EXPECT_FALSE(SceneLoader::Load("Nowhere"));
  // A step is taken to show that the refused request left no change pending.
  f.engine.Step();
  EXPECT_EQ(SceneLoader::ActiveSceneName(), "A");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene \"Nowhere\" cannot be loaded"));
  EXPECT_NE(FindInScene::Named("a"), nullptr);
}

TEST(SceneObjects, HierarchyLookupsAndReparentingKeepTheWorldPose) {
  EngineFixture f;
  f.Scene("A", [](Scene& s) {
    SceneObject& root = s.CreateObject("root");
    root.GetTransform().SetLocalPosition({10, 0, 0});
    root.GetTransform().SetLocalEulerAngles({0, 90, 0});
    root.CreateChild("a").CreateChild("deep");
    root.CreateChild("b");
    s.CreateObject("other").GetTransform().SetLocalPosition({0, 5, 0});
  });
  f.engine.LoadSceneNow("A");
  Scene& scene = *f.engine.ActiveScene();
  SceneObject* root = scene.FindPath("root");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Child(1)->Name(), "b");
  EXPECT_EQ(root->Child(2), nullptr);
  // FindChild takes a path relative to the object it is called on, while Path starts at the root's
  // own name.
  EXPECT_EQ(root->FindChild("a/deep")->Path(), "root/a/deep");

  SceneObject* deep = root->FindChild("a/deep");
  deep->GetTransform().SetLocalPosition({0, 0, 1});
  const glm::vec3 world = deep->GetTransform().Position();
  EXPECT_NEAR(world.x, 11, 1e-4);  // local +z turned 90 degrees about y is world +x
  // The world position (11, 0, 0) is kept by recomputing the local pose: under "other" at (0, 5,
  // 0) the local position becomes (11, -5, 0).
  deep->SetParent(scene.FindPath("other"));
  EXPECT_EQ(deep->Path(), "other/deep");
  EXPECT_NEAR(glm::distance(deep->GetTransform().Position(), world), 0, 1e-4);
  EXPECT_NEAR(deep->GetTransform().EulerAngles().y, 90, 1e-3);
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// Keeps itself across scenes as soon as it is created, as the persistent ad controllers do.
class Keeper : public Probe {
 public:
  using Probe::Probe;
  void OnCreated() override {
    Probe::OnCreated();
    // Takes the object out of the scene while the load is still walking that scene's roots; the
    // next root must be activated all the same.
    PersistAcrossScenes(Owner());
  }
};

// Tries to move its sibling while its parent is being activated.
class Mover : public SceneBehaviour {
 public:
  Handle<SceneObject> sibling;
  Handle<SceneObject> elsewhere;
  // Runs while the group is walking its children, so the move is refused with an error and the
  // sibling stays.
  void OnEnabled() override { sibling->SetParent(elsewhere.Get()); }
};

TEST(Scenes, HooksThatMoveObjectsDuringActivationNeitherSkipNorCorruptTheWalk) {
  CapturingLogSink log;
  Hooks hooks;
  EngineFixture f;
  f.Scene("A", [&](Scene& s) {
    s.CreateObject("first").AddComponent<Keeper>(&hooks, "first");
    s.CreateObject("second").AddComponent<Probe>(&hooks, "second");
    SceneObject& group = s.CreateObject("group");
    // Keeps the mover asleep through the load, so that OnEnabled first runs at the SetActive(true)
    // below, when both handles are set.
    group.SetActive(false);
    Mover& mover = group.CreateChild("mover").AddComponent<Mover>();
    mover.sibling = &group.CreateChild("sibling");
    mover.elsewhere = &s.CreateObject("elsewhere");
  });
  f.engine.LoadSceneNow("A");
  EXPECT_EQ(hooks, (Hooks{"first:created", "first:enabled", "second:created", "second:enabled"}));
  // "first" now lives in the persistent scene, yet "second" was neither skipped nor activated
  // twice.
  EXPECT_EQ(f.engine.PersistentScene().RootCount(), 1);

  f.engine.ActiveScene()->FindPath("group")->SetActive(true);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"group/sibling\" cannot be moved"));
  EXPECT_EQ(FindInScene::Named("sibling")->Path(), "group/sibling");
}

TEST(Events, WorkPostedFromAnotherThreadRunsOnTheMainThreadAtTheNextFrame) {
  EngineFixture f;
  f.Scene("A", [](Scene& s) { s.CreateObject("a"); });
  f.engine.LoadSceneNow("A");
  std::vector<std::thread::id> ran_on;
  std::thread sdk([&] {
    // The other thread only queues the lambdas. The list is touched on the main thread alone and
    // needs no lock.
    for (int i = 0; i < 3; ++i) f.engine.Post([&] { ran_on.push_back(std::this_thread::get_id()); });
  });
  // Joining first makes sure that the three posts are queued, so an empty list means that they
  // wait for a frame.
  sdk.join();
  EXPECT_TRUE(ran_on.empty());
  f.engine.Step();
  EXPECT_EQ(ran_on, (std::vector<std::thread::id>(3, std::this_thread::get_id())));
}

// Records the coordinates with the phase, which shows who received an event and where the pointer
// was.
class Touch : public SceneBehaviour {
 public:
  std::vector<std::string> seen;
  void OnPointerDown(const PointerEvent& e) override { seen.push_back(fmt::format("down {} {}", e.x, e.y)); }
  void OnPointerDrag(const PointerEvent& e) override { seen.push_back(fmt::format("drag {} {}", e.x, e.y)); }
  void OnPointerUp(const PointerEvent& e) override { seen.push_back(fmt::format("up {} {}", e.x, e.y)); }
};

TEST(Events, APointerPressGoesToTheTopmostRectAndItsDragAndReleaseFollowIt) {
  EngineFixture f;
  Touch* below = nullptr;
  Touch* above = nullptr;
  f.Scene("A", [&](Scene& s) {
    SceneObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& b = canvas.CreateChild("below");
    b.AddComponent<ScreenRect>(0.0f, 0.0f, 100.0f, 100.0f);
    below = &b.AddComponent<Touch>();
    SceneObject& a = canvas.CreateChild("above");
    // The point (60, 60) lies in both rects and goes to the later sibling, which is on top; (10,
    // 10) lies in "below" only.
    a.AddComponent<ScreenRect>(50.0f, 50.0f, 100.0f, 100.0f);
    above = &a.AddComponent<Touch>();
  });
  f.engine.LoadSceneNow("A");
  f.engine.PostPointer({PointerPhase::Press, 60, 60});
  // Drag and release stay with the object that took the press, although (10, 10) is over the other
  // one. The press after the release is matched to a rect afresh.
  f.engine.PostPointer({PointerPhase::Drag, 10, 10});
  f.engine.PostPointer({PointerPhase::Release, 10, 10});
  f.engine.PostPointer({PointerPhase::Press, 10, 10});
  f.engine.Step();
  EXPECT_EQ(above->seen, (std::vector<std::string>{"down 60 60", "drag 10 10", "up 10 10"}));
  EXPECT_EQ(below->seen, (std::vector<std::string>{"down 10 10"}));
}

}  // namespace
}  // namespace engine::testing
