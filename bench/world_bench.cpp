// The busiest game scene ("OpenWorld": the manager, the HUD, the character and six cars on
// the road) with physics on: simulated seconds per wall second with every car at rest, and
// while one drives in circles; heap allocations per steady frame, ours and the physics
// backend's (there should be none).

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/SceneCatalog.h"

#include "common/CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {


void Run(benchmark::State& state, bool one_drives) {
  engine::Engine engine;
  scenes::RegisterGameScenes(engine);
  engine.LoadSceneNow("OpenWorld");
  if (one_drives) {
    auto* car = engine.ActiveScene()->FindPath("Cars/Car0")->GetComponent<platform::VehicleController>();
    car->StartEngine();
    car->SetThrottle(0.6f);
    car->SetSteering(0.5f);
  }
  // Past the Starts, the cars settled on their springs (and, at rest, asleep).
  engine.StepSeconds(10.0);
  const long long before = bench::HeapAllocations();
  const long long backend_before = engine::PhysicsWorld::BackendAllocations();
  long long frames = 0;
  for (auto _ : state) {
    engine.Step();
    ++frames;
  }
  const double n = static_cast<double>(frames);
  state.counters["allocs/frame"] = static_cast<double>(bench::HeapAllocations() - before) / n;
  state.counters["physics allocs/frame"] =
      static_cast<double>(engine::PhysicsWorld::BackendAllocations() - backend_before) / n;
  state.counters["sim s/wall s"] =
      benchmark::Counter(n * engine.FrameSecondsSetting(), benchmark::Counter::kIsRate);
}

void BM_OpenWorldAtRest(benchmark::State& state) { Run(state, false); }
void BM_OpenWorldOneCarDriving(benchmark::State& state) { Run(state, true); }

BENCHMARK(BM_OpenWorldAtRest);
BENCHMARK(BM_OpenWorldOneCarDriving);

}  // namespace

BENCHMARK_MAIN();
