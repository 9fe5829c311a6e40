/*
 * Runs a seeded random player on the game and checks what it reports. RunMonkey, or the script
 * command "monkey", returns a status and prints its events, and the tests search that text. Status
 * 0 means that every invariant held, 1 that one broke, and 2 that the set-up or script had an
 * error. Some tests play the game's own scenes, a few after a set-up script that brings the game
 * to a certain place; the others use FaultScene, whose one button runs the fault under test. The
 * tests rely on a seed giving the same events each time.
 */
#include "app/Monkey.h"
#include "app/Player.h"
#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/scene/FindInScene.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/state/CashBalance.h"
#include "game/state/PrefsManager.h"
#include "platform/ads/FullScreenAd.h"
#include "scenes/SceneKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <sstream>
#include <string>

namespace app {
namespace {

struct MonkeyRun {
  int status;
  std::string output;
};

MonkeyRun RunMonkeyOn(const PlayerOptions& options, std::uint32_t seed, long long events) {
  std::ostringstream out;
  const int status = RunMonkey(options, seed, events, out);
  return {status, out.str()};
}

TEST(MonkeyTest, TheSameSeedReplaysTheSameRunOfTheGame) {
  // Whole outputs are compared, so a report that printed a clock time, an address or state left
  // over from the run before would break this test.
  PlayerOptions options;
  const MonkeyRun first = RunMonkeyOn(options, 11, 240);
  const MonkeyRun again = RunMonkeyOn(options, 11, 240);
  const MonkeyRun other = RunMonkeyOn(options, 13, 240);
  EXPECT_EQ(first.status, 0) << first.output;
  EXPECT_EQ(first.output, again.output);
  EXPECT_NE(first.output, other.output);
  EXPECT_NE(first.output.find("every invariant held"), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("> tap "), std::string::npos) << first.output;
}

TEST(MonkeyTest, OnFootItDragsTheViewOnTheScreenBeneathTheControls) {
  PlayerOptions options;
  options.first_scene = "DesertDrive";
  // The look pad covers the screen beneath the controls: its drags start at its centre.
  bool dragged = false;
  // Which seed drags the view is a matter of chance, so up to eight are tried and the first that
  // does ends the loop. Each run on the way must still pass. The point 960 540 is the middle of a
  // 1920 by 1080 screen.
  for (std::uint32_t seed = 1; seed <= 8 && !dragged; ++seed) {
    const MonkeyRun run = RunMonkeyOn(options, seed, 400);
    EXPECT_EQ(run.status, 0) << run.output;
    dragged = run.output.find("> pointer press 960 540") != std::string::npos;
  }
  EXPECT_TRUE(dragged);
}

// A scene with one button that breaks one invariant when a person taps it.
PlayerOptions FaultScene(std::function<void()> fault, bool with_button = true) {
  PlayerOptions options;
  options.first_scene = "Fault";
  // The scene is built later, inside RunMonkey, so the lambdas hold their own copies of the fault.
  // The inner one copies instead of moving because the same options may register the scene again,
  // as the replay test does with three runs.
  options.register_scenes = [fault = std::move(fault), with_button](engine::Engine& engine) {
    engine.RegisterScene("Fault", [fault, with_button](engine::Scene& scene) {
      engine::SceneObject& canvas = scenes::MakeCanvas(scene);
      // The faults find this text and the Cover panel by name, so renaming either breaks the cases
      // below.
      scenes::MakeText(canvas, "CashText", "");
      scenes::MakeFullScreenPanel(canvas, "Cover", false);
      if (with_button) scenes::MakeButton(canvas, "FaultButton", "BREAK").OnClick.AddListener(fault);
    });
  };
  return options;
}

TEST(MonkeyTest, EachBrokenInvariantFailsTheRunWithItsReplay) {
  struct Case {
    const char* name;
    std::function<void()> fault;
    const char* found;
  };
  // Each fault runs inside the tap on the button, and its text is a fragment of the message
  // expected. One fault may break several rules at once: a stored cash of -5 is also money that no
  // pay accounts for. The report must then contain the message named here.
  const Case cases[] = {
      {"time stands still with no panel", [] { engine::GameTime::SetScale(0); },
       "the time scale is 0 with no full-screen panel up"},
      {"an error in the log", [] { engine::Log::Error("the garage is on fire"); },
       "an error was logged: the garage is on fire"},
      {"negative cash", [] { engine::Preferences().SetInt("Cash", -5); }, "the stored cash is negative: -5"},
      {"a cash text behind the store",
       [] {
         engine::Preferences().SetInt("Cash", 20);
         engine::FindInScene::Named("CashText")->GetComponent<engine::Text>()->SetValue("10");
       },
       "CashText shows \"10\" but the stored cash is 20"},
      {"time stands still under a panel with no way on",
       [] {
         // With the cover up, a time scale of 0 is no fault by itself, unlike in the first case.
         // It becomes one because the cover lies over the only button and has no control of its
         // own.
         engine::Engine::Current().ActiveScene()->FindPath("Canvas/Cover")->SetActive(true);
         engine::GameTime::SetScale(0);
       },
       "no control that nothing covers resumes or leaves it"},
      {"cash changed by no pay or charge of the game",
       [] { engine::Preferences().SetInt("Cash", game::PrefsManager::CashPref() + 7); },
       "but the game's pays and charges since the start come to"},
      {"a mission's cash paid twice",
       [] {
         // Both payments go through the game's own function, so the total agrees with its pays.
         // What is wrong is the second payment for the same win.
         game::PayMissionCash(500);
         game::PayMissionCash(500);
       },
       "a win panel's mission cash was paid twice"},
      {"a car unlocked where nothing sells it", [] { engine::Preferences().SetInt("Car2Unlock", 1); },
       "\"Car2Unlock\" was set with no shop in the scene to sell it"},
      {"a visit's reward flag without its cash", [] { engine::Preferences().SetInt("InstaFollow", 1); },
       "\"InstaFollow\" (+2000) set with \"Cash\" moving by +0, not +2000"},
      {"two full-screen ads",
       [] {
         engine::Engine::Current().Overlays().Show("the full-screen interstitial ad");
         engine::Engine::Current().Overlays().Show("the full-screen rewarded ad");
       },
       "2 full-screen ads are on screen at once"},
      {"loads beyond any retry rule",
       [] {
         // All 40 loads start in one tap, and the callback ignores the results, so nothing but
         // their number can fail the run.
         for (int i = 0; i < 40; ++i) {
           platform::LoadedInterstitialAd::Load("unit", {}, [](auto, auto) {});
         }
       },
       "interstitial loads in"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MonkeyRun run = RunMonkeyOn(FaultScene(c.fault), 5, 200);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(c.found), std::string::npos) << run.output;
    // The event count is left open because it depends on when the seed first taps the button. The
    // seed must be the 5 passed above.
    EXPECT_NE(run.output.find("replay: stuntdrive --monkey 5 --events "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("tap Canvas/FaultButton"), std::string::npos) << run.output;
  }
}

TEST(MonkeyTest, AWinPanelThatShowsAndPaysWithinOneEventHasPaidOnce) {
  bool won = false;
  const MonkeyRun run = RunMonkeyOn(FaultScene([&won] {
                                      // The monkey may tap the button many times in 200 events.
                                      // Without this guard a second tap would pay again and break
                                      // the rule against paying twice.
                                      if (won) return;
                                      won = true;
                                      engine::Engine::Current().ActiveScene()->CreateObject("WinPanel");
                                      game::PayMissionCash(500);
                                      // Brings CashText up to the new balance; left as it was, it
                                      // would differ from the store and fail the run for another
                                      // reason.
                                      game::ShowCashBalance(engine::FindInScene::Named("CashText")->GetComponent<engine::Text>());
                                    }),
                                    5, 200);
  // A run that never tapped the button would also end with status 0, so this shows that the
  // payment took place.
  EXPECT_TRUE(won);
  EXPECT_EQ(run.status, 0) << run.output;
}

TEST(MonkeyTest, ItEndsWithItsCoverageOfControlsAndPlaces) {
  // The scene has one button and no places, hence 1 of 1 and 0 of 0.
  const MonkeyRun run = RunMonkeyOn(FaultScene([] {}), 2, 100);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("coverage: 1 of 1 controls tapped\n  tapped "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("  Fault: Canvas/FaultButton\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("coverage: 0 of 0 places met"), std::string::npos) << run.output;
}

TEST(MonkeyTest, FromASetUpIntoTheOpenWorldItPlaysThere) {
  const std::string set_up = "wait 10\ntap PlayButton\nwait 7.1\ntap OpenWorldButton\nwait 7.1\nexpect scene OpenWorld\n";
  std::ostringstream out;
  EXPECT_EQ(RunMonkey(PlayerOptions{}, 6, 150, out, &set_up), 0) << out.str();
  EXPECT_NE(out.str().find("ok: scene OpenWorld"), std::string::npos) << out.str();
  // The count must start with a digit from 1 to 9, so a control listed with 0 taps does not match.
  // At least one control of the open world has to have been tapped by the monkey.
  EXPECT_TRUE(std::regex_search(out.str(), std::regex("\n  tapped +[1-9][0-9]*  OpenWorld: "))) << out.str();
}

TEST(MonkeyTest, OnAMissionsRunItDrivesToTheFinish) {
  // Into car 1 (bought), up to level 4's zone, its cut-scene and objective: the run is the
  // monkey's.
  const std::string set_up =
      "set-pref Cash int 9000\nwait 10\ntap PlayButton\nwait 7.1\ntap OpenWorldButton\nwait 7.1\n"
      "walk 3.5 -1 0\nwalk 6.5 0 1\nwalk 1 -1 0\nwalk 3 0 1\nwalk 1 1 0\ntap BuyButton\nwait 3.1\n"
      "tap CarBuyPanel/CloseButton\nwalk 1 -1 0\nwalk 3 0 -1\nwalk 1 1 0\ntap CarEnterButton\nwait 0.1\n"
      "ads close\nwait 1.5\ndrive 4 1 0\nbrake 1\ndrive 2.5 0.3 0\nbrake 0.5\nwait 19\n"
      "tap ObjectiveOkButton\nwait 1.1\n";
  // Most seeds drive there; one finish in five is passed by for somewhere else.
  int finished = 0;
  // The set-up is played again for each seed, and each run must hold every invariant whether or
  // not it reaches the finish. The cash that the set-up stores must not count as money from
  // nowhere.
  for (std::uint32_t seed = 1; seed <= 5; ++seed) {
    std::ostringstream out;
    EXPECT_EQ(RunMonkey(PlayerOptions{}, seed, 40, out, &set_up), 0) << out.str();
    if (std::regex_search(out.str(), std::regex("\n  met +0 / +[1-9][0-9]*  OpenWorld: Stunts/Stunt4/WinZone\n"))) {
      ++finished;
    }
  }
  // The seeds are fixed, so the count is the same on each run of the test. A change to driving or
  // to the monkey's choices can shift which seeds finish, and two of the five may miss.
  EXPECT_GE(finished, 3);
}

TEST(MonkeyTest, ASetUpThatFailsEndsTheRunBeforeTheMonkey) {
  const std::string set_up = "tap NoSuchButton\n";
  std::ostringstream out;
  // The error names --from, which tells a line of the set-up from a line of a script. The missing
  // "ok: monkey" shows that the run did not go on to a passing end.
  EXPECT_EQ(RunMonkey(FaultScene([] {}), 6, 50, out, &set_up), 2) << out.str();
  EXPECT_NE(out.str().find("error line 1 (--from): "), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("ok: monkey"), std::string::npos) << out.str();
}

TEST(MonkeyTest, ASceneWithNothingToTapFailsOnceItHasHeldThePersonLongEnough) {
  // The empty fault is never attached, as there is no button. The 5000 events are an upper bound,
  // large enough for the time limit to end the run first; the text searched for stops at the 6 so
  // that the exact time stays open.
  const MonkeyRun run = RunMonkeyOn(FaultScene({}, false), 3, 5000);
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("scene Fault has offered no control a person could tap for 6"), std::string::npos)
      << run.output;
}

TEST(MonkeyTest, TheReplayLineReproducesTheFailureAtTheSameEvent) {
  const PlayerOptions options = FaultScene([] { engine::Log::Error("boom"); });
  const MonkeyRun run = RunMonkeyOn(options, 9, 200);
  const size_t at = run.output.find("replay: stuntdrive --monkey 9 --events ");
  ASSERT_NE(at, std::string::npos) << run.output;
  // stoll reads the digits after the prefix and stops at the first other character, so "--events
  // 17" followed by a line break gives 17.
  const long long event = std::stoll(run.output.substr(at + std::string("replay: stuntdrive --monkey 9 --events ").size()));
  const MonkeyRun replay = RunMonkeyOn(options, 9, event);
  // The first run was allowed 200 events and this one only as many as it took to fail, so the
  // report must not print the number asked for.
  EXPECT_EQ(replay.output, run.output);
  // One event fewer has to pass, which proves that the replay line names the very event that
  // breaks the invariant and not a later one.
  const MonkeyRun shorter = RunMonkeyOn(options, 9, event - 1);
  EXPECT_EQ(shorter.status, 0) << shorter.output;
}

TEST(MonkeyTest, TheScriptCommandRunsTheMonkeyAfterTheScriptsSetUp) {
  PlayerOptions options = FaultScene([] {});
  std::istringstream in("monkey 4 50\nmonkey 99999999999 1\nmonkey 1\n");
  std::ostringstream out;
  EXPECT_EQ(RunScript(options, in, out), 2) << out.str();
  EXPECT_NE(out.str().find("ok: monkey (seed 4): events 1 to 50, every invariant held"), std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("error line 2: the monkey's seed must be at most 4294967295"), std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("error line 3: wrong number of arguments; usage: monkey SEED EVENTS"), std::string::npos)
      << out.str();
}

}  // namespace
}  // namespace app
