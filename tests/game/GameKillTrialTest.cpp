// The game's kill trial for what it sells: a child process plays a car purchase in the open
// world, or a timed refuel in the long drive (with a trip to the background in the middle of
// some), on a store file, and is killed with SIGKILL at a random frame of it, again and again.
// After every kill the file must hold a car unlocked exactly when its price was taken, and
// never fuel that was not paid for.
//
// GAME_KILL_TRIALS sets the number of kills of each kind (default 200);
// scripts/game-kill-trial.sh runs it with more.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "engine/prefs/PrefsTestFolder.h"
#include "game/missions/OpenWorldFixture.h"
#include "game/shop/CarsCustomization.h"
#include "game/state/PrefsManager.h"
#include "game/vehicle/CarEnterExitController.h"
#include "game/vehicle/VehicleFuelController.h"

namespace game::testing {
namespace {

constexpr int kCash = 5000;
constexpr float kFuel = 30.0f;  // below half a tank: a refuel costs 500 and brings 50 L

int Trials() {
  const char* text = std::getenv("GAME_KILL_TRIALS");
  const int trials = text != nullptr ? std::atoi(text) : 0;
  return trials > 0 ? trials : 200;
}

enum class Kind { Purchase, Refuel };

// The state every trial starts from, written and synced before the child starts.
void Prepare(const std::string& path) {
  auto store = engine::PreferenceStore::Open(path);
  engine::PreferenceStore::Batch batch(*store);
  store->SetInt(keys::kCash, kCash);
  for (int car = 0; car < CarsCustomization::kCarCount; ++car) store->SetInt(keys::CarUnlock(car), 0);
  store->SetFloat(VehicleFuelController::FUEL_SAVE_KEY, kFuel);
}

engine::Button& ButtonAt(engine::Engine& engine, const std::string& path) {
  engine::SceneObject* object = engine.ActiveScene()->FindPath(path);
  if (!object) _exit(3);
  return *object->GetComponent<engine::Button>();
}

// Never returns: it is killed (or ends, when the kill comes after the last frame). Reports
// each frame on `ack`; `pause_at` is the frame at which it goes to the background for a
// frame and comes back (-1: never).
[[noreturn]] void Play(const std::string& path, Kind kind, int car, int pause_at, int ack) {
  engine::ProcessWideReset::NewProcess();  // a new process, as on the phone
  auto store = engine::PreferenceStore::Open(path);
  {
    engine::Engine engine(engine::Engine::Settings{.frame_seconds = 1.0 / 60.0});
    engine.SetPreferences(store.get());
    scenes::RegisterGameScenes(engine);
    if (kind == Kind::Purchase) {
      if (!engine.LoadSceneNow("OpenWorld")) _exit(3);
      engine.Step();
      engine::FindInScene::First<CarsCustomization>()->SelectCarNbr(car);
      ButtonAt(engine, "Canvas/CarBuyPanel/BuyButton").Tap();
    } else {
      if (!engine.LoadSceneNow("DesertDrive")) _exit(3);
      engine.Step();
      engine::FindInScene::First<CarEnterExitController>()->CarEnterFunction();
      engine.StepSeconds(0.25);
      // At rest with the engine off nothing burns, so the level moves only by what is bought.
      engine::FindInScene::First<platform::VehicleController>()->StopEngine();
      ButtonAt(engine, "Canvas/VehicleCanvas/RefuelButton").Tap();
    }
    for (int frame = 0; frame < 400; ++frame) {
      if (frame == pause_at) {
        engine.PostSuspend(true);
        engine.Step();
        engine.PostSuspend(false);
      }
      engine.Step();
      if (write(ack, &frame, sizeof frame) != static_cast<ssize_t>(sizeof frame)) _exit(2);
    }
  }
  _exit(0);
}

class GameKillTrial : public engine::testing::PrefsFolderTest {};

TEST_F(GameKillTrial, ACarIsUnlockedExactlyWhenPaidForAndNoUnpaidFuelIsStored) {
  const std::vector<int> prices = {1000, 2000, 3500, 5000, 7500, 12000};
  std::mt19937 random(30);
  int bought = 0, refuelled = 0;
  const int trials = Trials();
  for (int trial = 0; trial < 2 * trials; ++trial) {
    const Kind kind = trial % 2 == 0 ? Kind::Purchase : Kind::Refuel;
    const int car = std::uniform_int_distribution<int>(0, 3)(random);  // those the cash covers
    // The purchase's 3 s and the refuel's 2.5 s both end within 200 frames.
    const int kill_after = std::uniform_int_distribution<int>(0, 230)(random);
    const int pause_at = std::uniform_int_distribution<int>(0, 1)(random) == 0
                             ? std::uniform_int_distribution<int>(0, 200)(random)
                             : -1;
    Prepare(DbPath());
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ends[0]);
      Play(DbPath(), kind, car, pause_at, ends[1]);
    }
    close(ends[1]);
    int frame = 0;
    for (int seen = 0; seen < kill_after && read(ends[0], &frame, sizeof frame) == sizeof frame; ++seen) {
    }
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        << "trial " << trial << ": the game failed on its own (status " << status << ")";
    close(ends[0]);

    auto store = engine::PreferenceStore::Open(DbPath());
    const int cash = store->GetInt(keys::kCash, -1);
    if (kind == Kind::Purchase) {
      const bool unlocked = store->GetInt(keys::CarUnlock(car), 0) == 1;
      const bool paid = cash == kCash - prices[static_cast<size_t>(car)];
      ASSERT_EQ(unlocked, paid) << "trial " << trial << ", car " << car << ": cash " << cash;
      ASSERT_TRUE(paid || cash == kCash) << "trial " << trial << ": cash " << cash;
      bought += unlocked ? 1 : 0;
    } else {
      const float fuel = store->GetFloat(VehicleFuelController::FUEL_SAVE_KEY, -1.0f);
      const bool paid = cash == kCash - 500;
      ASSERT_TRUE(paid || cash == kCash) << "trial " << trial << ": cash " << cash;
      // The frames in the car before its engine is off burn a few hundredths of a litre.
      const float most = paid ? kFuel + 50.0f : kFuel;
      ASSERT_LE(fuel, most + 1e-3f) << "trial " << trial << ": fuel not paid for, cash " << cash;
      ASSERT_GE(fuel, most - 0.1f) << "trial " << trial << ": fuel paid for and lost, cash " << cash;
      refuelled += paid ? 1 : 0;
    }
  }
  // Kills landed both before and after the moments that matter.
  EXPECT_GT(bought, 0);
  EXPECT_LT(bought, trials);
  EXPECT_GT(refuelled, 0);
  EXPECT_LT(refuelled, trials);
  RecordProperty("kills", 2 * trials);
}

}  // namespace
}  // namespace game::testing
