// The cost of one engine frame against its floor (one indirect call per live behaviour),
// the heap allocations a steady frame makes (there should be none), and how loading,
// unloading and destroying behaviours scale with their number (it should be linear).

#include "engine/core/Engine.h"
#include "engine/scene/FindInScene.h"
#include "engine/scene/SceneBehaviour.h"

#include "common/CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

class Idle : public engine::SceneBehaviour {
 public:
  void OnFrame() override { benchmark::DoNotOptimize(this); }
};

// A behaviour with a routine waiting on seconds, as most game behaviours have.
class Waiting : public engine::SceneBehaviour {
 public:
  void OnEnabled() override { StartRoutine(Loop()); }

 private:
  engine::TimedRoutine Loop() {
    for (;;) co_await engine::RoutineWait::Seconds(0.1);
  }
};

// A behaviour that nothing else in the scene is, for lookups by type.
class Unique : public engine::SceneBehaviour {};

template <typename B>
void RegisterBench(engine::Engine& engine, int behaviours) {
  engine.RegisterScene("Bench", [behaviours](engine::Scene& scene) {
    engine::SceneObject& root = scene.CreateObject("root");
    for (int i = 0; i < behaviours; ++i) root.CreateChild("o").AddComponent<B>();
  });
  engine.RegisterScene("Empty", [](engine::Scene& scene) { scene.CreateObject("empty"); });
}

template <typename B>
void BuildScene(engine::Engine& engine, int behaviours) {
  RegisterBench<B>(engine, behaviours);
  engine.LoadSceneNow("Bench");
  engine.StepFrames(10);  // past the Starts
}

void CountPerBehaviour(benchmark::State& state) {
  state.counters["ns/behaviour"] =
      benchmark::Counter(static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <typename B>
void BM_Frame(benchmark::State& state) {
  engine::Engine engine;
  BuildScene<B>(engine, static_cast<int>(state.range(0)));
  const long long before = bench::HeapAllocations();
  for (auto _ : state) engine.Step();
  state.counters["allocs/frame"] =
      static_cast<double>(bench::HeapAllocations() - before) / static_cast<double>(state.iterations());
  CountPerBehaviour(state);
}

// The floor: one virtual call per behaviour, nothing else.
void BM_Floor(benchmark::State& state) {
  engine::Engine engine;
  BuildScene<Idle>(engine, static_cast<int>(state.range(0)));
  const auto& behaviours = engine.Behaviours();
  for (auto _ : state) {
    for (engine::SceneBehaviour* b : behaviours) b->OnFrame();
  }
  CountPerBehaviour(state);
}

// Loading a scene of behaviours that each own a waiting routine, one frame, and unloading it.
void BM_LoadAndUnload(benchmark::State& state) {
  engine::Engine engine;
  RegisterBench<Waiting>(engine, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    engine.LoadSceneNow("Bench");
    engine.Step();
    engine.LoadSceneNow("Empty");
  }
  CountPerBehaviour(state);
}

// Destroying every other sibling in one frame.
void BM_DestroyHalf(benchmark::State& state) {
  engine::Engine engine;
  RegisterBench<Waiting>(engine, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    engine.LoadSceneNow("Bench");
    engine.Step();
    engine::SceneObject& root = *engine.ActiveScene()->Root(0);
    for (int i = 0; i < root.ChildCount(); i += 2) engine::Destroy(*root.Child(i));
    state.ResumeTiming();
    engine.Step();
  }
  CountPerBehaviour(state);
}

// A lookup by type, as game code makes every frame, in a scene of many objects.
void BM_FindFirstByType(benchmark::State& state) {
  engine::Engine engine;
  BuildScene<Idle>(engine, static_cast<int>(state.range(0)));
  engine.ActiveScene()->Root(0)->CreateChild("unique").AddComponent<Unique>();
  for (auto _ : state) benchmark::DoNotOptimize(engine::FindInScene::First<Unique>());
  CountPerBehaviour(state);
}

BENCHMARK(BM_Frame<Idle>)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Frame<Waiting>)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Floor)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_LoadAndUnload)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DestroyHalf)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindFirstByType)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
