/*
 * Maps each saved value to its key and its default. The overload without an argument reads and the
 * one with an argument writes, both straight through the engine's preference store, so no copy is
 * kept here that could go stale when other code writes the same key.
 */
#include "game/state/PrefsManager.h"

#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"

#include <fmt/format.h>

namespace game {

namespace {
engine::PreferenceStore& Store() { return engine::Preferences(); }
}  // namespace

// Car keys count from 1 while the index counts from 0, hence the + 1; changing it would detach the
// unlocks already saved.
std::string keys::CarUnlock(int shop_index) { return fmt::format("Car{}Unlock", shop_index + 1); }
// Level keys take the number as it is, without the shift the car keys have.
std::string keys::LevelComplete(int level) { return fmt::format("Level{}Complete", level); }

int PrefsManager::ActivityPref() { return Store().GetInt(keys::kActivity, 0); }
void PrefsManager::ActivityPref(int value) { Store().SetInt(keys::kActivity, value); }
int PrefsManager::UnlockedChallengeActivityPref() { return Store().GetInt(keys::kUnlockedChallengeLevel, 0); }
void PrefsManager::UnlockedChallengeActivityPref(int value) { Store().SetInt(keys::kUnlockedChallengeLevel, value); }
int PrefsManager::UnlockedPrankActivityPref() { return Store().GetInt(keys::kUnlockedPrankLevel, 0); }
void PrefsManager::UnlockedPrankActivityPref(int value) { Store().SetInt(keys::kUnlockedPrankLevel, value); }
int PrefsManager::AdsWatchPref() { return Store().GetInt(keys::kAdWatch, 0); }
void PrefsManager::AdsWatchPref(int value) { Store().SetInt(keys::kAdWatch, value); }
std::string PrefsManager::EnvPref() { return Store().GetString(keys::kCurrentEnv, ""); }
void PrefsManager::EnvPref(std::string_view value) { Store().SetString(keys::kCurrentEnv, value); }
int PrefsManager::UnlockModePref() { return Store().GetInt(keys::kUnlockModePref, 0); }
void PrefsManager::UnlockModePref(int value) { Store().SetInt(keys::kUnlockModePref, value); }
// With nothing stored this reads 5000, so a first charge of 1200 leaves 3800.
int PrefsManager::CashPref() { return Store().GetInt(keys::kCash, keys::kCashDefault); }
// A bare write that CashChangesSoFar does not see; changes to the balance belong in the functions
// of CashBalance.
void PrefsManager::CashPref(int value) { Store().SetInt(keys::kCash, value); }
int PrefsManager::CarSelectedPref() { return Store().GetInt(keys::kCarSelected, 0); }
void PrefsManager::CarSelectedPref(int value) { Store().SetInt(keys::kCarSelected, value); }
int PrefsManager::QualityPref() { return Store().GetInt(keys::kQuality, 0); }
void PrefsManager::QualityPref(int value) { Store().SetInt(keys::kQuality, value); }
// Both volumes default to 1, not 0, so a player who never moved a slider is not left in silence.
float PrefsManager::SoundPref() { return Store().GetFloat(keys::kSound, 1.0f); }
void PrefsManager::SoundPref(float value) { Store().SetFloat(keys::kSound, value); }
float PrefsManager::MusicPref() { return Store().GetFloat(keys::kMusic, 1.0f); }
void PrefsManager::MusicPref(float value) { Store().SetFloat(keys::kMusic, value); }
int PrefsManager::LongDrivePref() { return Store().GetInt(keys::kLongDrivePref, 0); }
void PrefsManager::LongDrivePref(int value) { Store().SetInt(keys::kLongDrivePref, value); }

}  // namespace game
