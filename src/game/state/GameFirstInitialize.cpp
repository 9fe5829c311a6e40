/*
 * Prepares the saved flags when the object is created: the car locks and the safety chance only
 * while the first-run mark is missing, the level flags each time.
 */
#include "game/state/GameFirstInitialize.h"

#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/state/PrefsManager.h"

namespace game {

void GameFirstInitialize::OnCreated() {
  CheckFirstTimePlay();
  LevelInitialize();
}

void GameFirstInitialize::CheckFirstTimePlay() {
  engine::PreferenceStore& store = engine::Preferences();
  if (store.GetInt(keys::kFirstRun, 0) == kFirstRunDone) return;
  store.SetInt(keys::kSafetyChance, 1);
  CarsInitilize();
  // Written after the defaults, so the mark is not set before the values it stands for.
  store.SetInt(keys::kFirstRun, kFirstRunDone);
}

void GameFirstInitialize::CarsInitilize() {
  engine::PreferenceStore& store = engine::Preferences();
  // Index 0 to 5 locks "Car1Unlock" to "Car6Unlock".
  for (int car = 0; car < keys::kShopCars; ++car) store.SetInt(keys::CarUnlock(car), 0);
}

void GameFirstInitialize::LevelInitialize() {
  engine::PreferenceStore& store = engine::Preferences();
  for (int level = 0; level < keys::kLevels; ++level) store.SetInt(keys::LevelComplete(level), 0);
}

}  // namespace game
