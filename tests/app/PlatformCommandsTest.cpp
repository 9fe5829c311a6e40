/*
 * Plays scripts against simulated ads, consent and remote options, and checks the printed output.
 * RunAdsScript starts the player in a scene that holds an ads consumer and a button wired to it,
 * so a tap travels from the script through the button to the ad on screen. Time moves only by the
 * script's own waits and frames, which is why banners, loads and closings can be checked at exact
 * moments.
 */
#include "PlayerTestScenes.h"
#include "platform/TestAdsConsumer.h"

#include <gtest/gtest.h>

#include <sstream>

namespace app::testing {
namespace {

// The test scenes and "Ads": a consumer of the ads SDK and a button that shows its interstitial.
void RegisterAdsScenes(engine::Engine& engine) {
  RegisterTestScenes(engine);
  engine.RegisterScene("Ads", [](engine::Scene& scene) {
    // The consumer is created before the button, which needs a reference to it for its click.
    auto& consumer = scene.CreateObject("Ads").AddComponent<platform::testing::TestAdsConsumer>();
    engine::SceneObject& canvas = scenes::MakeCanvas(scene);
    scenes::OnClick(scenes::MakeButton(canvas, "ShowButton", "SHOW"), consumer,
                    &platform::testing::TestAdsConsumer::ShowInterstitial);
  });
}

// The scenes and the first scene are overwritten whatever the caller passes; other options, such
// as remote_values, go through as given.
ScriptRun RunAdsScript(const std::string& script, PlayerOptions options = {}) {
  options.register_scenes = RegisterAdsScenes;
  options.first_scene = "Ads";
  std::istringstream in(script);
  std::ostringstream out;
  const int status = RunScript(options, in, out);
  return {status, out.str()};
}

bool Has(const ScriptRun& run, const std::string& text) { return run.output.find(text) != std::string::npos; }

const char* const kAdsScript =
    "frames 1\n"
    "expect loads interstitial 1\n"
    "expect banner top-left hidden\n"
    "wait 1.6\n"
    "expect banner top-left shown\n"
    "expect banner test-banner shown\n"
    "expect banner bottom-right absent\n"
    "tap ShowButton\n"
    "frames 1\n"
    "expect ad interstitial shown\n"
    "expect ad rewarded none\n"
    "screen\n"
    "tap ShowButton\n"
    "wait 5\n"
    "expect ad any none\n"
    "expect loads interstitial 2\n"
    "ads person manual\n"
    "wait 2\n"
    "tap ShowButton\n"
    "wait 30\n"
    "expect ad interstitial shown\n"
    "ads reward\n"
    "ads click\n"
    "ads close\n"
    "ads close\n"
    "expect ad interstitial none\n"
    "expect consent hidden\n"
    "consent accept\n"
    "expect fetches 0\n"
    "clock advance 14400\n";

TEST(PlatformCommandsTest, AScriptDrivesTheSimulatedAdsAndSeesWhatThePersonSees) {
  const ScriptRun run = RunAdsScript(kAdsScript);
  EXPECT_EQ(run.status, 2) << run.output;  // the script errors below, and no failed expectation
  // These counts cover the whole script, so a new expect line or a new mistake in it has to be
  // added here too.
  EXPECT_TRUE(Has(run, "done: 13 expectations passed, 0 failed, 4 script errors")) << run.output;
  EXPECT_TRUE(Has(run, "banner top-left 320x50 loaded (unit test-banner)")) << run.output;
  EXPECT_TRUE(Has(run, "interstitial ad shown (unit test-interstitial)")) << run.output;
  EXPECT_TRUE(Has(run, "error line 13: cannot tap Canvas/ShowButton: covered by the full-screen interstitial ad"))
      << run.output;
  EXPECT_TRUE(Has(run, "    top-left 320x50 (unit test-banner): shown, loaded\n")) << run.output;
  // The screen is printed one frame after the tap, and that frame's length rounds to 0.02 s.
  EXPECT_TRUE(Has(run, "full-screen ad:\n            interstitial ad (unit test-interstitial), on screen for 0.02 s; "
                       "the person closes it at 5 s\n"))
      << run.output;
  EXPECT_TRUE(Has(run, "consent form: none")) << run.output;
  EXPECT_TRUE(Has(run, "error line 22: cannot earn a reward: the ad on screen is not rewarded")) << run.output;
  EXPECT_TRUE(Has(run, "interstitial ad clicked")) << run.output;
  EXPECT_TRUE(Has(run, "error line 25: cannot close the ad: no full-screen ad is on screen")) << run.output;
  EXPECT_TRUE(Has(run, "error line 28: cannot accept the consent form: none is shown")) << run.output;
  EXPECT_TRUE(Has(run, "info: consumer: closed")) << run.output;
}

TEST(PlatformCommandsTest, TheSameScriptGivesTheSameOutputAtAnyRun) {
  EXPECT_EQ(RunAdsScript(kAdsScript).output, RunAdsScript(kAdsScript).output);
}

TEST(PlatformCommandsTest, ControlsRefuseBadWordsAndRemoteOptionsAreChecked) {
  const ScriptRun run = RunAdsScript(
      "ads fill interstitial maybe\n"
      "ads fail all message\n"
      "ads fail all bogus\n"
      "ads person lazy\n"
      "expect ad banner shown\n"
      "expect banner top-middle sideways\n"
      "remote fail fetch 2 sometimes\n"
      "cloud fail dinner 1\n"
      "consent fail update off\n"
      "ads fail test-banner message \"Invalid unit\"\n"
      "ads latency test-banner 0.2\n"
      "frames 1\n"
      "wait 0.3\n"
      "expect banner top-left hidden\n"
      "screen\n");
  EXPECT_TRUE(Has(run, "done: 1 expectations passed, 0 failed, 8 script errors")) << run.output;
  EXPECT_TRUE(Has(run, "error line 1: ads fill takes on or off, not \"maybe\"")) << run.output;
  EXPECT_TRUE(Has(run, "error line 5: unknown ad format \"banner\" (interstitial, rewarded, app-open)")) << run.output;
  EXPECT_TRUE(Has(run, "top-left 320x50 (unit test-banner): shown, failed: Invalid unit")) << run.output;

  PlayerOptions bad;
  // A remote value without an equals sign is refused even when the script is empty, so the status
  // 2 comes from the option alone.
  bad.remote_values = {"no-equals-sign"};
  EXPECT_EQ(RunAdsScript("", bad).status, 2);
}

TEST(PlatformCommandsTest, ControlCharactersInAPlatformTextCannotStartALineOfTheirOwn) {
  // The doubled backslash puts a backslash and an n into the script, not a line break. The wait of
  // 1.1 s gives the load time to fail and its message time to be printed.
  const ScriptRun run = RunAdsScript(
      "ads fail all message \"bad\\nFAKE done: 99 expectations passed\"\n"
      "frames 1\n"
      "wait 1.1\n");
  EXPECT_TRUE(Has(run, "failed to load: bad\\nFAKE done")) << run.output;
  // A real line break in the message would let its text pass for a line of the player's own, such
  // as the "done:" summary.
  EXPECT_FALSE(Has(run, "\nFAKE")) << run.output;
}

}  // namespace
}  // namespace app::testing
