/*
 * Checks what the first-run initialiser writes to the preference store and what the PrefsManager
 * accessors read from it. Each test prepares the store, loads a scene holding the initialiser, and
 * compares the keys afterwards. The "FirstRun" marker decides the outcome: with 3 the defaults are
 * left alone, with anything else they are written again, and the level flags are cleared in both
 * cases.
 */
#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/state/GameFirstInitialize.h"
#include "game/state/PrefsManager.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class FirstRunTest : public ::testing::Test {
 protected:
  engine::PreferenceStore& Store() { return engine::Preferences(); }
  // A scene holding the initialiser, made live as the engine loads it.
  void CreateInitialiser() {
    // Loading through a registered scene lets the component run its normal start, so the store has
    // to be prepared before this is called.
    engine_.RegisterScene("Boot", [](engine::Scene& scene) {
      scene.CreateObject("Init").AddComponent<GameFirstInitialize>();
    });
    engine_.LoadSceneNow("Boot");
  }
  void ExpectCarsLocked() {
    for (int car = 0; car < keys::kShopCars; ++car) {
      EXPECT_TRUE(Store().HasKey(keys::CarUnlock(car))) << car;
      // The fallback of -1 keeps a missing key from passing as a stored 0.
      EXPECT_EQ(Store().GetInt(keys::CarUnlock(car), -1), 0) << car;
    }
  }
  void ExpectLevelsCleared() {
    for (int level = 0; level < keys::kLevels; ++level) {
      EXPECT_EQ(Store().GetInt(keys::LevelComplete(level), -1), 0) << level;
    }
  }

  engine::Engine engine_;
};

TEST_F(FirstRunTest, FreshStoreGetsDefaultsMarkerThreeAndNoCashWrite) {
  EXPECT_EQ(PrefsManager::CashPref(), 5000);
  EXPECT_EQ(PrefsManager::MusicPref(), 1.0f);
  EXPECT_EQ(PrefsManager::SoundPref(), 1.0f);
  EXPECT_EQ(PrefsManager::QualityPref(), 0);
  EXPECT_EQ(PrefsManager::LongDrivePref(), 0);

  CreateInitialiser();

  EXPECT_EQ(Store().GetInt("FirstRun"), 3);
  EXPECT_EQ(Store().GetInt("SafetyChance"), 1);
  ExpectCarsLocked();
  ExpectLevelsCleared();
  // The initialiser stores no balance; the 5000 read next is the accessor's own default.
  EXPECT_FALSE(Store().HasKey("Cash"));
  EXPECT_EQ(PrefsManager::CashPref(), 5000);
}

TEST_F(FirstRunTest, MarkerOtherThanThreeRewritesDefaultsButKeepsCash) {
  Store().SetInt("FirstRun", 1);
  Store().SetInt("Cash", 1234);
  // Unlocked beforehand, so that the rewrite is seen to lock these cars again while the cash
  // stays.
  Store().SetInt("Car2Unlock", 1);
  Store().SetInt("Car6Unlock", 1);

  CreateInitialiser();

  EXPECT_EQ(Store().GetInt("FirstRun"), 3);
  EXPECT_EQ(Store().GetInt("SafetyChance"), 1);
  ExpectCarsLocked();
  EXPECT_EQ(Store().GetInt("Cash"), 1234);
}

TEST_F(FirstRunTest, MarkerThreeWritesOnlyTheLevelFlags) {
  Store().SetInt("FirstRun", 3);
  // Must survive, since marker 3 skips the car defaults. It is also one of the 12 entries counted
  // at the end, beside the marker and ten level flags.
  Store().SetInt("Car3Unlock", 1);
  Store().SetInt("Level0Complete", 1);
  Store().SetInt("Level9Complete", 1);

  CreateInitialiser();

  EXPECT_EQ(Store().GetInt("Car3Unlock"), 1);
  EXPECT_FALSE(Store().HasKey("SafetyChance"));
  ExpectLevelsCleared();
  // The ten level flags and the marker are all the store holds.
  EXPECT_EQ(Store().Entries().size(), 12u);
}

TEST_F(FirstRunTest, AccessorsUseTheirOwnKeysAndStoreNegativeCash) {
  PrefsManager::CashPref(-250);
  EXPECT_EQ(Store().GetInt("Cash"), -250);
  PrefsManager::AdsWatchPref(4);
  PrefsManager::EnvPref("Desert");
  PrefsManager::UnlockedChallengeActivityPref(2);
  EXPECT_EQ(Store().GetInt("AdWatch"), 4);
  EXPECT_EQ(Store().GetString("CurrentEnv"), "Desert");
  EXPECT_EQ(Store().GetInt("UnlockedChallengeLevel"), 2);
}

}  // namespace
}  // namespace game
