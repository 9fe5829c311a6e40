// The game scenes with physics on ("OpenWorld": the manager, the HUD, the character and six
// cars on the road; "DesertDrive": the long drive's car, its road and fuel stations):
// simulated seconds per wall second with every car at rest, and while one drives in
// circles; heap allocations per steady frame, ours and the physics backend's (there should
// be none), and the backend's blocks taken again from those it had freed.

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/FindInScene.h"
#include "engine/scene/Scene.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/SceneCatalog.h"

#include "common/SteadyFrames.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void Run(benchmark::State& state, const std::string& scene, const char* car_path, bool one_drives) {
  engine::Engine engine;
  scenes::RegisterGameScenes(engine);
  engine.LoadSceneNow(scene);
  if (one_drives) {
    auto* car = engine.ActiveScene()->FindPath(car_path)->GetComponent<platform::VehicleController>();
    car->StartEngine();
    car->SetThrottle(0.6f);
    // To the left, in a clear circle: to the right, the open world's Car0 runs into Car1 and
    // goes on pushing it, two cars awake and in contact. "bodies awake" shows it is one.
    car->SetSteering(-0.5f);
  }
  // Past the Starts, the cars settled on their springs (and, at rest, asleep).
  engine.StepSeconds(10.0);
  bench::MeasureSteadyFrames(state, engine);
  // Dynamic bodies awake at the end (the character, on foot, counts as one).
  int awake = 0;
  engine::FindInScene::Each([&](engine::SceneObject& o) {
    if (const auto* b = o.GetComponent<engine::PhysicsBody>()) awake += b->Sleeping() || b->IsKinematic() ? 0 : 1;
    return false;
  });
  state.counters["bodies awake"] = awake;
}

void BM_OpenWorldAtRest(benchmark::State& state) { Run(state, "OpenWorld", "Cars/Car0", false); }
void BM_OpenWorldOneCarDriving(benchmark::State& state) { Run(state, "OpenWorld", "Cars/Car0", true); }
void BM_DesertDriveAtRest(benchmark::State& state) { Run(state, "DesertDrive", "PlayerCar", false); }
void BM_DesertDriveOneCarDriving(benchmark::State& state) { Run(state, "DesertDrive", "PlayerCar", true); }

BENCHMARK(BM_OpenWorldAtRest);
BENCHMARK(BM_OpenWorldOneCarDriving);
BENCHMARK(BM_DesertDriveAtRest);
BENCHMARK(BM_DesertDriveOneCarDriving);

}  // namespace

BENCHMARK_MAIN();
