// The busiest frame of the game, in its fullest scenes: the open world (the manager, the HUD,
// the character, every car, every mission with its trigger and outcome zones) and the long
// drive, each with its followed car driving and with every car at rest. For each: the cost of a frame against
// its floor (one indirect call per live behaviour of the scene), heap allocations per steady
// frame, ours and the physics backend's (there should be none), and simulated seconds per
// wall second.

#include "engine/core/Engine.h"
#include "engine/scene/FindInScene.h"
#include "engine/scene/SceneBehaviour.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/SceneCatalog.h"

#include "common/SteadyFrames.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Behaviour {
  virtual ~Behaviour() = default;
  virtual void OnFrame() {}
};

// Nanoseconds of one indirect call on each of `count` objects, the least any frame could cost.
double FloorNanoseconds(size_t count) {
  std::vector<std::unique_ptr<Behaviour>> behaviours;
  for (size_t i = 0; i < count; ++i) behaviours.push_back(std::make_unique<Behaviour>());
  constexpr int kRounds = 2000;
  const auto start = std::chrono::steady_clock::now();
  for (int r = 0; r < kRounds; ++r) {
    for (const auto& b : behaviours) {
      benchmark::DoNotOptimize(b.get());
      b->OnFrame();
    }
  }
  const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
  return took.count() / kRounds;
}

void Run(benchmark::State& state, const std::string& scene, bool drives) {
  engine::Engine engine;
  scenes::RegisterGameScenes(engine);
  engine.LoadSceneNow(scene);
  // Past the Starts, the info panel and the cut-scenes: then the followed car drives in circles.
  engine.StepSeconds(10.0);
  if (auto* car = drives ? engine::FindInScene::First<platform::VehicleController>() : nullptr) {
    car->StartEngine();
    car->SetThrottle(0.6f);
    car->SetSteering(0.5f);
  }
  engine.StepSeconds(3.0);
  size_t behaviours = 0;
  for (const engine::SceneBehaviour* b : engine.Behaviours()) behaviours += b ? 1 : 0;

  state.counters["behaviours"] = static_cast<double>(behaviours);
  state.counters["floor ns"] = FloorNanoseconds(behaviours);
  bench::MeasureSteadyFrames(state, engine);
}

void BM_BusiestFrameOpenWorld(benchmark::State& state) { Run(state, "OpenWorld", true); }
void BM_BusiestFrameOpenWorldAtRest(benchmark::State& state) { Run(state, "OpenWorld", false); }
void BM_BusiestFrameLongDrive(benchmark::State& state) { Run(state, "DesertDrive", true); }
void BM_BusiestFrameLongDriveAtRest(benchmark::State& state) { Run(state, "DesertDrive", false); }

BENCHMARK(BM_BusiestFrameOpenWorld);
BENCHMARK(BM_BusiestFrameOpenWorldAtRest);
BENCHMARK(BM_BusiestFrameLongDrive);
BENCHMARK(BM_BusiestFrameLongDriveAtRest);

}  // namespace

BENCHMARK_MAIN();
