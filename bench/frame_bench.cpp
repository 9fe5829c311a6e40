// The cost of one engine frame against its floor (one indirect call per live behaviour),
// and the heap allocations a steady frame makes (there should be none).

#include "engine/core/Engine.h"
#include "engine/scene/SceneBehaviour.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> g_allocations{0};

class Idle : public engine::SceneBehaviour {
 public:
  void OnFrame() override { benchmark::DoNotOptimize(this); }
};

// A behaviour with a routine waiting on seconds, as most game behaviours have.
class Waiting : public engine::SceneBehaviour {
 public:
  void Start() override { StartRoutine(Loop()); }

 private:
  engine::TimedRoutine Loop() {
    for (;;) co_await engine::RoutineWait::Seconds(0.1);
  }
};

template <typename B>
void BuildScene(engine::Engine& engine, int behaviours) {
  engine.RegisterScene("Bench", [behaviours](engine::Scene& scene) {
    engine::SceneObject& root = scene.CreateObject("root");
    for (int i = 0; i < behaviours; ++i) root.CreateChild("o").AddComponent<B>();
  });
  engine.LoadSceneNow("Bench");
  engine.StepFrames(10);  // past the Starts
}

template <typename B>
void BM_Frame(benchmark::State& state) {
  engine::Engine engine;
  BuildScene<B>(engine, static_cast<int>(state.range(0)));
  const long long before = g_allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    engine.Step();
    ++frames;
  }
  state.counters["allocs/frame"] = static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames);
  state.counters["ns/behaviour"] = benchmark::Counter(static_cast<double>(state.range(0)) * static_cast<double>(frames),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The floor: one virtual call per behaviour, nothing else.
void BM_Floor(benchmark::State& state) {
  engine::Engine engine;
  BuildScene<Idle>(engine, static_cast<int>(state.range(0)));
  const auto& behaviours = engine.Behaviours();
  for (auto _ : state) {
    for (engine::SceneBehaviour* b : behaviours) b->OnFrame();
  }
}

BENCHMARK(BM_Frame<Idle>)->Arg(100)->Arg(1000);
BENCHMARK(BM_Frame<Waiting>)->Arg(100)->Arg(1000);
BENCHMARK(BM_Floor)->Arg(100)->Arg(1000);

}  // namespace

// Counting replacement of the global allocator. GCC cannot see that these pairs match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

BENCHMARK_MAIN();
