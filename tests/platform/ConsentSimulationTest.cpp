/*
 * Takes the consent SDK through its three calls, update, load and show, in simulated time, and
 * checks the status, the overlay stack and the answers a consumer gets. Each helper turns its
 * callback's optional error into text and gives it to the fixture's `Heard`, which posts it, so
 * `heard` fills only while the engine steps. The loaded form reaches the test by the same queue,
 * which is why time is stepped between a load and the show that uses it. The simulation's settings
 * choose between automatic and manual answers and inject one failure at a time.
 */
#include "DeviceFixture.h"

#include "platform/consent/ConsentSdk.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace platform::testing {
namespace {

using ::testing::ElementsAre;

class ConsentSimulationTest : public DeviceFixture {
 protected:
  // Null until the assignment posted by a load has run on the main thread. A failed load posts its
  // null as well and so replaces an earlier form.
  std::shared_ptr<ConsentDialog> form;

  static std::string Describe(const std::optional<ConsentError>& error) {
    return error ? fmt::format("{}", *error) : "ok";
  }
  void Update() {
    ConsentRequest request;
    request.debug_options.debug_geography = DebugGeography::EEA;
    request.debug_options.test_device_hashed_ids = {"0123456789abcdef0123456789abcdef"};
    ConsentInfoService::Update(request, [this](std::optional<ConsentError> e) { Heard("update " + Describe(e)); });
  }
  // The callback runs on the SDK's thread while the tests read `form` on the main thread, so the
  // assignment is posted. The lambda's copy of `f` keeps the form alive until then.
  void Load() {
    ConsentDialog::Load([this](std::shared_ptr<ConsentDialog> f, std::optional<ConsentError> e) {
      Heard(fmt::format("load {} form={}", Describe(e), f != nullptr));
      engine.Post([this, f] { form = f; });
    });
  }
  // Dereferences `form` unchecked: a load must have succeeded and its post must have run.
  void Show() {
    form->Show([this](std::optional<ConsentError> e) { Heard("dismissed " + Describe(e)); });
  }
};

TEST_F(ConsentSimulationTest, TheFormShowsWhileRequiredAndThePersonAcceptsItAfterTwoSeconds) {
  EXPECT_EQ(ConsentInfoService::Status(), ConsentStatus::Unknown);
  Update();
  // The table in NetworkDropTest gives an update 0.5 s and a form load 0.3 s, so the steps of 0.6
  // and 0.4 leave some frames for the posted answers to arrive.
  Seconds(0.6);
  EXPECT_EQ(ConsentInfoService::Status(), ConsentStatus::Required);
  EXPECT_TRUE(ConsentInfoService::IsConsentFormAvailable());
  ASSERT_TRUE(consent.LastRequest());
  EXPECT_EQ(consent.LastRequest()->debug_options.debug_geography, DebugGeography::EEA);
  Load();
  Seconds(0.4);
  ASSERT_TRUE(form);
  Show();
  Frames(2);
  EXPECT_TRUE(consent.FormShowing());
  EXPECT_EQ(engine.Overlays().Top(), "the consent form");
  // Added to the two frames above, this passes the two seconds after which the form is accepted
  // without a call from the test.
  Seconds(2.0);
  EXPECT_FALSE(consent.FormShowing());
  EXPECT_TRUE(engine.Overlays().All().empty());
  EXPECT_EQ(ConsentInfoService::Status(), ConsentStatus::Obtained);
  EXPECT_THAT(heard, ElementsAre("update ok", "load ok form=true", "dismissed ok"));
  EXPECT_EQ(on_main_thread, 0);
}

TEST_F(ConsentSimulationTest, ADismissalLeavesConsentRequiredAndAFormShowsOnce) {
  // In manual mode nobody answers the form, so it is still up after ten seconds, five times the
  // automatic delay.
  consent.Settings().manual = true;
  Update();
  Seconds(0.6);
  Load();
  Seconds(0.4);
  Show();
  Seconds(10);
  EXPECT_TRUE(consent.FormShowing());
  EXPECT_TRUE(consent.Dismiss());
  EXPECT_FALSE(consent.Dismiss());
  Frames(1);
  EXPECT_EQ(ConsentInfoService::Status(), ConsentStatus::Required);
  // `form` still holds the object shown before. The second show answers through its own callback
  // with code 3.
  Show();
  Frames(2);
  EXPECT_THAT(heard, ElementsAre("update ok", "load ok form=true", "dismissed ok",
                                 "dismissed ConsentError(code 3): The consent form has already been shown."));
}

TEST_F(ConsentSimulationTest, EachStepCanFail) {
  consent.Settings().update_error = "Invalid app id";
  Update();
  Seconds(0.6);
  EXPECT_EQ(ConsentInfoService::Status(), ConsentStatus::Unknown);
  // Each injected error is reset before the next step, so that every answer in the list has a
  // single cause.
  consent.Settings().update_error.reset();
  consent.Settings().form_available = false;
  Update();
  Seconds(0.6);
  EXPECT_FALSE(ConsentInfoService::IsConsentFormAvailable());
  Load();
  Seconds(0.4);
  // No new update follows this change, yet the next load fails with the injected error and not
  // with code 2.
  consent.Settings().form_available = true;
  consent.Settings().load_error = "Form download failed";
  Load();
  Seconds(0.4);
  consent.Settings().load_error.reset();
  Load();
  Seconds(0.4);
  consent.Settings().show_error = "Window unavailable";
  Show();
  Frames(2);
  engine.App().SetReachability(engine::ReachabilityStatus::NotReachable);
  Update();
  Seconds(0.6);
  EXPECT_THAT(heard, ElementsAre("update ConsentError(code 0): Invalid app id", "update ok",
                                 "load ConsentError(code 2): No consent form is available. form=false",
                                 "load ConsentError(code 0): Form download failed form=false", "load ok form=true",
                                 "dismissed ConsentError(code 3): Window unavailable",
                                 "update ConsentError(code 1): Network error: the consent information could not be "
                                 "requested."));
  EXPECT_TRUE(engine.Overlays().All().empty());
}

}  // namespace
}  // namespace platform::testing
