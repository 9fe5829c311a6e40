/*
 * Feeds command scripts to the game's player and judges each run by its exit status and printed
 * text. A script moves time, switches the network, injects cloud failures and relaunches the
 * application, with its own expectations in between; a run whose expectations hold returns 0.
 * Timing in the scripts follows the game's scene sequence, so a wait has to land in the scene
 * named after it. Scripts that end with the log command do so because the test then searches the
 * output for log messages.
 */
#include "app/Player.h"

#include <gtest/gtest.h>

#include <sstream>

namespace app {
namespace {

struct GameRun {
  int status;
  std::string output;
};

// Each call has its own options and streams, and the store lives in memory, so preferences last
// across a relaunch inside one script but not from one run to the next.
GameRun RunGame(const std::string& script) {
  PlayerOptions options;  // the game's scenes, a store in memory
  options.quiet = true;
  std::istringstream in(script);
  std::ostringstream out;
  const int status = RunScript(options, in, out);
  return {status, out.str()};
}

TEST(AdsStartupCommandsTest, ARelaunchStartsTheAdsLayerAfreshAndKeepsTheStore) {
  // The network goes down before the relaunch, so the new process cannot fetch. Its record is
  // first seen empty and then, two frames later, with the fallback: ads on, rewarded off. The
  // stored application id is the value that survives.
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

// A start that goes wrong at the boot scene (a failed fetch, a failed services start or
// sign-in, the network gone for a while, a slow fetch) still has the configuration applied
// and the ads SDK started by the main menu.
TEST(AdsStartupCommandsTest, AStartThatGoesWrongAtTheBootIsMendedByTheMenu) {
  for (const char* start : {"remote fail fetch 1\n", "cloud fail init 1\n", "cloud fail sign-in 1\n",
                            "cloud latency fetch 2.5\n", "wait 0.1\nnet offline\nwait 3.6\nnet online\n"}) {
    SCOPED_TRACE(start);
    // The fallback leaves interstitials off, so the last expectation holds only if a real remote
    // configuration was applied after the bad start. The final start line has already used 3.7 s,
    // which puts its menu check at 14.3 s.
    const GameRun run = RunGame(std::string(start) +
                                "wait 10.6\n"
                                "expect scene MainMenu\n"
                                "expect ads-sdk started\n"
                                "wait 1\n"
                                "expect remote-data AndroidInterstitialControl true\n");
    EXPECT_EQ(run.status, 0) << run.output;
  }
}

// What a person meets when the network or the services keep misbehaving.
TEST(AdsStartupCommandsTest, TheAdsLayerRecoversFromFailuresThatLast) {
  struct Case {
    const char* name;
    const char* script;
  };
  // Twenty failures outlast the fetches made up to the check, so the fallback is what remains. In
  // the second case the remote "off" has to win over the fallback, which would turn ads on. In the
  // third, hidden and absent are different states: the rectangle still exists when the new scene
  // arrives and is released about 1 s later.
  const Case cases[] = {
      {"fetches that keep failing end in the fallback in the menu",
       "remote fail fetch 20\n"
       "wait 27.2\n"
       "expect scene MainMenu\n"
       "expect log \"Max retry attempts reached for config fetch. Using fallback configuration.\"\n"
       "expect remote-data adsFunctionaltyAndroid true\n"
       "expect remote-data AndroidBannerControl true\n"},
      {"switched off remotely, then offline at the next scene's start: ads stay off",
       "remote set Android_AdsFunctionality \"false\"\n"
       "wait 2.4\n"
       "net offline\n"
       "wait 0.3\n"
       "expect scene Splash\n"
       "expect log \"Keeping the remote configuration applied earlier in this run\"\n"
       "expect remote-data adsFunctionaltyAndroid false\n"},
      {"offline during the menu's loading sequence: the rectangle is hidden, then released",
       "wait 13\n"
       "tap PlayButton\n"
       "frames 5\n"
       "expect banner bottom-right shown\n"
       "wait 1\n"
       "net offline\n"
       "wait 6.1\n"
       "expect scene ModeSelection\n"
       "expect banner bottom-right hidden\n"
       "wait 1.1\n"
       "expect banner bottom-right absent\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GameRun run = RunGame(c.script);
    EXPECT_EQ(run.status, 0) << run.output;
  }
}

// The search resumes one character after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa".
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(AdsStartupCommandsTest, ARelaunchDuringTheConsentFormShowsTheNewProcesssFormOnceItAsks) {
  const GameRun run = RunGame(
      "consent required\n"
      "consent person manual\n"
      "wait 3.6\n"
      "expect scene Splash\n"
      "expect consent shown\n"
      "app relaunch\n"
      "expect consent hidden\n"
      "wait 3.6\n"
      "expect scene Splash\n"
      "expect consent shown\n"
      "consent accept\n"
      "wait 0.5\n"
      "expect consent hidden\n"
      "expect ads-sdk started\n"
      "log\n");
  EXPECT_EQ(run.status, 0) << run.output;
  // This message would mean that the closed process's form still blocked the new one.
  EXPECT_EQ(run.output.find("Another consent form is already showing."), std::string::npos) << run.output;
}

TEST(AdsStartupCommandsTest, CloudCallsInFlightAtARelaunchNeverAnswerTheNewProcess) {
  // The old sign-in (0.32 s to 0.62 s) and a slow failing fetch are on their way when the
  // application closes; the new manager signs in and fetches for itself.
  const GameRun run = RunGame(
      "wait 0.45\n"
      "app relaunch\n"
      "remote fail fetch 1\n"
      "cloud latency fetch 2\n"
      "wait 0.7\n"
      "app relaunch\n"
      "remote fail fetch 0\n"
      "cloud latency fetch 0.5\n"
      "wait 2\n"
      "expect remote-data adsFunctionaltyAndroid true\n"
      "log\n");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("User already authenticated"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("fetch failed"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("Retrying config fetch"), std::string::npos) << run.output;
  // Three processes run, but the first closes at 0.45 s, in the middle of its sign-in. The second
  // and third complete theirs, which makes two; a third line would be the first sign-in answering
  // late.
  EXPECT_EQ(Count(run.output, "User authenticated successfully"), 2) << run.output;
}

TEST(AdsStartupCommandsTest, UnknownFieldsAndValuesAreScriptErrors) {
  const GameRun run = RunGame(
      "expect remote-data NoSuchField x\n"
      "expect remote-data adsFunctionaltyAndroid maybe\n"
      "expect ads-sdk perhaps\n"
      "expect remote-data adsFunctionaltyAndroid true\n"
      "log\n");
  // The first three lines are script errors. The fourth is well formed but fails, because no
  // configuration has been applied at time zero and the switch still reads false.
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
