#include "ads/ProcessWideState.h"
#include "app/Player.h"

#include <gtest/gtest.h>

#include <sstream>

namespace app {
namespace {

struct GameRun {
  int status;
  std::string output;
};

GameRun RunGame(const std::string& script) {
  ads::ResetProcessWideState();
  PlayerOptions options;  // the game's scenes, a store in memory
  options.quiet = true;
  std::istringstream in(script);
  std::ostringstream out;
  const int status = RunScript(options, in, out);
  ads::ResetProcessWideState();
  return {status, out.str()};
}

TEST(AdsStartupCommandsTest, ARelaunchStartsTheAdsLayerAfreshAndKeepsTheStore) {
  const GameRun run = RunGame(
      "wait 3.2\n"
      "expect scene Splash\n"
      "expect ads-sdk started\n"
      "expect remote-data Android_Admob_Banner_ID \"test-unit/android/banner\"\n"
      "net offline\n"
      "app relaunch\n"
      "expect scene LoadData\n"
      "expect ads-sdk not-started\n"
      "expect remote-data Android_Admob_Banner_ID \"\"\n"
      "expect remote-data adsFunctionaltyAndroid false\n"
      "expect pref Android_App_ID \"test-app~android\"\n"
      "frames 2\n"
      "expect remote-data adsFunctionaltyAndroid true\n"
      "expect remote-data AndroidRewardedControl false\n"
      "screen\n");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("ads SDK not started"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("switches (Android): ads on banner on interstitial off"), std::string::npos);
}

TEST(AdsStartupCommandsTest, UnknownFieldsAndValuesAreScriptErrors) {
  const GameRun run = RunGame(
      "expect remote-data NoSuchField x\n"
      "expect remote-data adsFunctionaltyAndroid maybe\n"
      "expect ads-sdk perhaps\n"
      "expect remote-data adsFunctionaltyAndroid true\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.output.find("the remote record has no field \"NoSuchField\""), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("adsFunctionaltyAndroid is a switch: expect true or false, not \"maybe\""),
            std::string::npos);
  EXPECT_NE(run.output.find("expect ads-sdk takes started or not-started"), std::string::npos);
  EXPECT_NE(run.output.find("FAILED line 4"), std::string::npos);
  EXPECT_NE(run.output.find("— found false"), std::string::npos);
}

}  // namespace
}  // namespace app
