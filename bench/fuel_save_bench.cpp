// What the long drive's fuel save costs the main thread: the tank's save (the level written,
// then the store flushed) against a database file, as on every 300th driving frame, on pause,
// focus loss and at the scene's end; and a whole driving frame that saves, against one that
// does not. Wall time: that is what a frame waits for. The flush's sync runs on the store's
// writer thread, so it should not show here.

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneObject.h"
#include "game/vehicle/CarEnterExitController.h"
#include "game/vehicle/VehicleFuelController.h"
#include "platform/vehicle/CarChassis.h"

namespace {

namespace fs = std::filesystem;

// A car with its tank and the player at the wheel, saving into a file in a fresh temp folder.
class DrivingCar {
 public:
  DrivingCar() {
    static int counter = 0;
    dir_ = fs::temp_directory_path() / fmt::format("fuel-bench-{}-{}", getpid(), counter++);
    fs::remove_all(dir_);
    store_ = engine::PreferenceStore::Open((dir_ / "preferences.db").string());
    for (int i = 0; i < 40; ++i) store_->SetInt(fmt::format("Key{}", i), i);  // a save file of realistic size
    engine_ = std::make_unique<engine::Engine>();
    engine_->SetPreferences(store_.get());
    engine_->RegisterScene("Drive", [](engine::Scene& scene) {
      scene.CreateObject("Ground").AddComponent<engine::GroundCollider>();
      engine::SceneObject& car = scene.CreateObject("Car");
      car.GetTransform().SetPosition(glm::vec3(0.0f, 0.1f, 0.0f));
      platform::VehicleController& chassis = platform::AddCarChassis(car);
      chassis.engineRunningAtStart = true;
      car.AddComponent<game::CarEnterExitController>().isExit = false;
      car.AddComponent<game::VehicleFuelController>().carController = chassis;
    });
    engine_->LoadSceneNow("Drive");
    engine_->StepSeconds(1.0);
    tank_ = engine_->ActiveScene()->FindPath("Car")->GetComponent<game::VehicleFuelController>();
    tank_->currentFuel = 1e6f;  // never runs dry here
    store_->WaitUntilFlushed();
  }
  ~DrivingCar() {
    engine_.reset();
    store_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  engine::Engine& Engine() { return *engine_; }
  game::VehicleFuelController& Tank() { return *tank_; }
  engine::PreferenceStore& Store() { return *store_; }

 private:
  fs::path dir_;
  std::unique_ptr<engine::PreferenceStore> store_;
  std::unique_ptr<engine::Engine> engine_;
  game::VehicleFuelController* tank_ = nullptr;
};

// The save alone, as a pause makes it.
void BM_FuelSave(benchmark::State& state) {
  DrivingCar car;
  for (auto _ : state) car.Tank().OnSuspend(true);
}
BENCHMARK(BM_FuelSave)->UseRealTime();

// A driving frame whose number is a multiple of 300 (it saves), against the frame before it.
void BM_DrivingFrame(benchmark::State& state) {
  const bool saving = state.range(0) != 0;
  DrivingCar car;
  engine::Engine& engine = car.Engine();
  for (auto _ : state) {
    state.PauseTiming();
    // The frame stepped next is the one after the clock's count.
    const long long target = saving ? 299 : 0;
    while (engine.GetClock().FrameCount() % 300 != target) engine.Step();
    state.ResumeTiming();
    engine.Step();
  }
  state.SetLabel(saving ? "with the save" : "without");
}
BENCHMARK(BM_DrivingFrame)->Arg(1)->Arg(0)->UseRealTime()->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
