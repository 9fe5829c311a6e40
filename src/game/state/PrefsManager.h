#pragma once
// Static accessors over the saved values: each property reads its key with the default and
// writes it at once, never flushing. It holds no data; nothing creates an instance. The keys
// are what is stored, not the property names ("AdWatch" for AdsWatchPref, ...).

#include "engine/scene/SceneBehaviour.h"

#include <string>
#include <string_view>

namespace game {

class PrefsManager : public engine::SceneBehaviour {
 public:
  PrefsManager() = delete;

  static int ActivityPref();
  static void ActivityPref(int value);
  static int UnlockedChallengeActivityPref();
  static void UnlockedChallengeActivityPref(int value);
  static int UnlockedPrankActivityPref();
  static void UnlockedPrankActivityPref(int value);
  static int AdsWatchPref();
  static void AdsWatchPref(int value);
  static std::string EnvPref();
  static void EnvPref(std::string_view value);
  static int UnlockModePref();
  static void UnlockModePref(int value);
  // The cash balance; written as given, negative values included.
  static int CashPref();
  static void CashPref(int value);
  static int CarSelectedPref();
  static void CarSelectedPref(int value);
  static int QualityPref();
  static void QualityPref(int value);
  static float SoundPref();
  static void SoundPref(float value);
  static float MusicPref();
  static void MusicPref(float value);
  static int LongDrivePref();
  static void LongDrivePref(int value);
};

// Every saved key, in one place.
namespace keys {
inline constexpr std::string_view kCash = "Cash";
inline constexpr std::string_view kCarSelected = "CarSelected";
inline constexpr std::string_view kFirstRun = "FirstRun";
inline constexpr std::string_view kSafetyChance = "SafetyChance";
inline constexpr std::string_view kController = "Controller";
inline constexpr std::string_view kQuality = "Quality";
inline constexpr std::string_view kMusic = "Music";
inline constexpr std::string_view kSound = "Sound";
inline constexpr std::string_view kLongDrivePref = "LongDrivePref";
inline constexpr std::string_view kSavedFuelValue = "SavedFuelValue";
inline constexpr std::string_view kYoutubeSub = "YoutubeSub";
inline constexpr std::string_view kInstaFollow = "InstaFollow";
inline constexpr std::string_view kActivity = "Activity";
inline constexpr std::string_view kUnlockedChallengeLevel = "UnlockedChallengeLevel";
inline constexpr std::string_view kUnlockedPrankLevel = "UnlockedPrankLevel";
inline constexpr std::string_view kAdWatch = "AdWatch";
inline constexpr std::string_view kUnlockModePref = "UnlockModePref";
inline constexpr std::string_view kCurrentEnv = "CurrentEnv";
inline constexpr std::string_view kAndroidAppId = "Android_App_ID";
inline constexpr std::string_view kIosAppId = "IOS_App_ID";
inline constexpr int kCashDefault = 5000;
inline constexpr int kShopCars = 6;
inline constexpr int kLevels = 10;
// "Car1Unlock" … "Car6Unlock" for shop index 0 … 5.
std::string CarUnlock(int shop_index);
// "Level0Complete" … "Level9Complete".
std::string LevelComplete(int level);
}  // namespace keys

}  // namespace game
