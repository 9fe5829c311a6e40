/*
 * Runs the consent prompt against a simulated consent service and counts how often its form
 * appears. The form stays up until a test dismisses or accepts it, so the prompt's repeat
 * behaviour can be followed step by step. Service settings are made before the prompt's scene
 * loads, because the prompt starts its request from there.
 */
#include "ads/gate/GDPRScript.h"
#include "AdsFixture.h"

#include <gtest/gtest.h>

namespace ads {
namespace {

class GDPRScriptTest : public testing::AdsFixture {
 protected:
  GDPRScriptTest() {
    consent.Settings().manual = true;
    // Counting device events catches a form that opens and closes between two checks, which
    // FormShowing() alone would miss.
    device.Events().Add([this](std::string_view event) {
      if (event == "consent form shown") ++shown;
    });
  }
  void StartPrompt() {
    Load("Consent", [](engine::Scene& scene) { scene.CreateObject("GDPRScript").AddComponent<GDPRScript>(); });
  }
  int shown = 0;
};

TEST_F(GDPRScriptTest, WhileRequiredTheFormComesBackAfterEachDismissalUntilAccepted) {
  StartPrompt();
  Seconds(1);
  ASSERT_TRUE(consent.LastRequest());
  EXPECT_EQ(consent.LastRequest()->debug_options.debug_geography, platform::DebugGeography::EEA);
  ASSERT_EQ(consent.LastRequest()->debug_options.test_device_hashed_ids.size(), 1u);
  const std::string device_id = consent.LastRequest()->debug_options.test_device_hashed_ids[0];
  EXPECT_EQ(device_id.size(), 32u);
  EXPECT_EQ(device_id.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_FALSE(consent.LastRequest()->tag_for_under_age_of_consent);
  EXPECT_TRUE(consent.FormShowing());
  EXPECT_EQ(shown, 1);

  // Each dismissal brings one more showing: 1 at the start, then 2 and 3. Accepting ends the
  // cycle, so the count stays at 3.
  for (int dismissal = 1; dismissal <= 2; ++dismissal) {
    ASSERT_TRUE(consent.Dismiss());
    Seconds(1);
    EXPECT_TRUE(consent.FormShowing());
    EXPECT_EQ(shown, 1 + dismissal);
  }
  ASSERT_TRUE(consent.Accept());
  Seconds(2);
  EXPECT_FALSE(consent.FormShowing());
  EXPECT_EQ(shown, 3);
  // The hashed device id goes into the request but must not appear in the log.
  for (const engine::LogEntry& e : log.Entries()) EXPECT_EQ(e.message.find(device_id), std::string::npos);
}

TEST_F(GDPRScriptTest, AnInstantDismissalShowsTheFormAtMostOncePerFrame) {
  // Without latency a dismissed form could be requested and shown again at once; the per-frame
  // limit keeps that from becoming an endless loop inside one frame.
  consent.Settings().load_latency = 0;
  consent.Settings().update_latency = 0;
  StartPrompt();
  int frames_with_form = 0;
  for (int frame = 0; frame < 60; ++frame) {
    const int before = shown;
    engine.Step();
    EXPECT_LE(shown - before, 1);
    if (consent.FormShowing()) {
      ++frames_with_form;
      consent.Dismiss();
    }
  }
  // The limit above would also hold if no form came at all, so this makes sure the form really
  // kept returning.
  EXPECT_GT(frames_with_form, 5);
}

TEST_F(GDPRScriptTest, NothingShowsWhenNotRequiredWithoutAFormOrAfterAnUpdateError) {
  struct Case {
    const char* name;
    platform::ConsentStatus status;
    bool form;
    bool update_error;
  };
  for (const Case& c : {Case{"not required", platform::ConsentStatus::NotRequired, true, false},
                        Case{"no form", platform::ConsentStatus::Required, false, false},
                        Case{"update error", platform::ConsentStatus::Required, true, true}}) {
    SCOPED_TRACE(c.name);
    // Errors are counted per case, so the previous case's log has to go first.
    log.Clear();
    consent.Settings().status = c.status;
    consent.Settings().form_available = c.form;
    if (c.update_error) consent.Settings().update_error = "Simulated update failure";
    StartPrompt();
    Seconds(2);
    EXPECT_FALSE(consent.FormShowing());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), c.update_error ? 1 : 0);
    if (c.update_error) {
      EXPECT_TRUE(log.Contains("ConsentError(code 0): Simulated update failure"));
    }
    consent.Settings().update_error.reset();
  }
  EXPECT_EQ(shown, 0);
}

TEST_F(GDPRScriptTest, CallbacksForADestroyedPromptAreDropped) {
  consent.Settings().load_latency = 1;
  StartPrompt();
  // The form takes 1 s to load, so at 0.7 s its callback is still pending when the scene is
  // replaced. The 2 s that follow let it come due with its prompt gone.
  Seconds(0.7);
  engine.RegisterScene("Empty", [](engine::Scene&) {});
  engine.LoadSceneNow("Empty");
  Seconds(2);
  EXPECT_FALSE(consent.FormShowing());
  EXPECT_EQ(shown, 0);
}

}  // namespace
}  // namespace ads
