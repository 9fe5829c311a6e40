// The busiest game scene ("OpenWorld": the manager, the HUD, the character and six cars on
// the road) with physics on: simulated seconds per wall second with every car at rest, and
// while one drives in circles; heap allocations per steady frame, ours and the physics
// backend's (there should be none).

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/SceneCatalog.h"

#include "common/SteadyFrames.h"

#include <benchmark/benchmark.h>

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
  bench::MeasureSteadyFrames(state, engine);
}

void BM_OpenWorldAtRest(benchmark::State& state) { Run(state, false); }
void BM_OpenWorldOneCarDriving(benchmark::State& state) { Run(state, true); }

BENCHMARK(BM_OpenWorldAtRest);
BENCHMARK(BM_OpenWorldOneCarDriving);

}  // namespace

BENCHMARK_MAIN();
