// The routine tree: a routine and the routine it awaits live and die together, whoever owns
// either, at any depth; nothing of a stopped chain resumes.

#include "Probe.h"

#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine::testing {
namespace {

using Events = std::vector<std::string>;

// Its frame's locals record when they are destroyed, so a test sees every frame go.
struct Witness {
  Events* events;
  std::string name;
  ~Witness() { events->push_back(name + " destroyed"); }
};

class Tree : public SceneBehaviour {
 public:
  Events events;

  TimedRoutine Leaf(std::string name) {
    Witness w{&events, name};
    events.push_back(name + " begins");
    co_await RoutineWait::Seconds(1);
    events.push_back(name + " ends");
  }
  TimedRoutine Middle() {
    Witness w{&events, "middle"};
    co_await Leaf("leaf");
    events.push_back("middle resumes");
  }
  TimedRoutine Root() {
    Witness w{&events, "root"};
    co_await Middle();
    events.push_back("root resumes");
  }
  // Stops itself in one of three ways, then awaits a child.
  TimedRoutine StopsItselfThenAwaits(int how) {  // started under the name "self"
    co_await RoutineWait::NextFrame();
    if (how == 0) StopAllRoutines();
    if (how == 1) StopRoutine("self");
    co_await Leaf("late child");
    events.push_back("resumed after stopping itself");
  }
  // Awaits a member routine of another behaviour.
  TimedRoutine AwaitOther(Tree* other) {
    co_await other->Leaf("other's");
    events.push_back("awaiter resumes");
  }
  // By name, with a text taken by value.
  TimedRoutine Show(std::string text) {
    events.push_back("show " + text);
    co_await RoutineWait::NextFrame();
    events.push_back("still " + text);
  }
  // A reference parameter: refused when exposed by name.
  TimedRoutine ShowRef(const std::string& text) {
    events.push_back(text);
    co_return;
  }

  const MethodTable& ExposedMethods() const override {
    static const MethodTable table = MethodTable(&BaseMethods())
                                         .Routine("Show", &Tree::Show);
    return table;
  }
};

template <auto routine>
concept ExposableByName = requires { MethodTable().Routine("name", routine); };

struct RoutineTree : ::testing::Test {
  EngineFixture f;
  Tree* tree = nullptr;
  Tree* other = nullptr;
  void SetUp() override {
    f.Scene("A", [this](Scene& s) {
      tree = &s.CreateObject("tree").AddComponent<Tree>();
      other = &s.CreateObject("other").AddComponent<Tree>();
    });
    f.engine.LoadSceneNow("A");
    f.engine.Step();
  }
};

TEST_F(RoutineTree, AChainRunsDepthFirstAndUnwindsInOrder) {
  tree->StartRoutine(tree->Root());
  EXPECT_EQ(tree->RunningRoutineCount(), 3);
  f.engine.StepSeconds(1);
  EXPECT_EQ(tree->events, (Events{"leaf begins", "leaf ends", "leaf destroyed", "middle resumes", "middle destroyed",
                                  "root resumes", "root destroyed"}));
  EXPECT_EQ(f.engine.Routines().RunningCount(), 0);
}

TEST_F(RoutineTree, StoppingTheRootByNameEndsTheWholeChain) {
  tree->StartRoutine(tree->Root(), "root");
  tree->StopRoutine("root");
  EXPECT_EQ(tree->events, (Events{"leaf begins", "root destroyed", "middle destroyed", "leaf destroyed"}));
  f.engine.StepSeconds(2);
  EXPECT_EQ(tree->events.size(), 4u) << "the awaited routine must not run on";
  EXPECT_EQ(f.engine.Routines().RunningCount(), 0);
}

TEST_F(RoutineTree, ARoutineThatStopsItselfAndThenAwaitsAChildEndsCleanly) {
  // 0: StopAllRoutines, 1: StopRoutine with its own name.
  for (int how : {0, 1}) {
    SCOPED_TRACE(how);
    tree->events.clear();
    tree->StartRoutine(tree->StopsItselfThenAwaits(how), "self");
    f.engine.StepFrames(3);
    f.engine.StepSeconds(2);
    EXPECT_EQ(tree->events, Events{}) << "a child started under a dead parent never runs";
    EXPECT_EQ(f.engine.Routines().RunningCount(), 0);
  }
}

TEST_F(RoutineTree, DestroyingTheOwnerOfAnAwaitedRoutineEndsTheAwaiterToo) {
  tree->StartRoutine(tree->AwaitOther(other));
  EXPECT_EQ(other->RunningRoutineCount(), 1) << "the awaited routine runs the other behaviour's code";
  Destroy(other->Owner());
  f.engine.Step();
  f.engine.StepSeconds(2);
  EXPECT_EQ(tree->events, Events{}) << "neither the freed behaviour's code nor the awaiter resumes";
  EXPECT_EQ(tree->RunningRoutineCount(), 0);
  EXPECT_EQ(f.engine.Routines().RunningCount(), 0);
}

TEST_F(RoutineTree, StoppingTheAwaiterEndsTheAwaitedRoutineOfAnotherBehaviour) {
  tree->StartRoutine(tree->AwaitOther(other));
  tree->StopAllRoutines();
  EXPECT_EQ(other->events, (Events{"other's begins", "other's destroyed"}));
  EXPECT_EQ(other->RunningRoutineCount(), 0);
}

TEST_F(RoutineTree, RoutinesByNameTakeTheirArgumentByValue) {
  tree->StartRoutine("Show", std::string(40, 'x'));  // long enough to live on the heap
  f.engine.Step();
  EXPECT_EQ(tree->events, (Events{"show " + std::string(40, 'x'), "still " + std::string(40, 'x')}));
  static_assert(RoutineParameter<std::string>);
  static_assert(!RoutineParameter<const std::string&>);
  static_assert(ExposableByName<&Tree::Show>);
  static_assert(!ExposableByName<&Tree::ShowRef>, "a routine exposed by name must not take a reference");
}

}  // namespace
}  // namespace engine::testing
