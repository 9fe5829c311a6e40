// A new process of the application on the same device: what each SDK held for the old one
// goes without a word to anyone, and the settings stay.
#include "DeviceFixture.h"

#include "platform/ads/AdBannerView.h"
#include "platform/ads/FullScreenAd.h"
#include "platform/cloud/CloudServices.h"
#include "platform/consent/ConsentSdk.h"

#include <gtest/gtest.h>

#include <memory>

namespace platform::testing {
namespace {

struct NoAttributes {};

class NewProcessTest : public DeviceFixture {};

TEST_F(NewProcessTest, FormsAdsBannersAndCallsInFlightGoWithTheOldProcess) {
  consent.Settings().manual = true;
  ads.Settings().viewer.manual = true;
  // The old process: the consent form and an interstitial on screen, a banner, a sign-in
  // and a fetch on their way.
  std::shared_ptr<ConsentDialog> form;
  ConsentInfoService::Update(ConsentRequest{}, {});
  Seconds(0.6);
  ConsentDialog::Load([this, &form](std::shared_ptr<ConsentDialog> f, std::optional<ConsentError>) {
    engine.Post([&form, f] { form = f; });
  });
  std::shared_ptr<LoadedInterstitialAd> ad;
  LoadedInterstitialAd::Load("unit-i", AdLoadRequest{},
                             [this, &ad](std::shared_ptr<LoadedInterstitialAd> a, std::shared_ptr<AdLoadFailure>) {
                               engine.Post([&ad, a] { ad = a; });
                             });
  auto banner = AdBannerView::Create("unit-b", AdBannerSize::Banner, AdScreenCorner::TopLeft);
  banner->LoadAd(AdLoadRequest{});
  CloudServices::InitializeAsync();
  Seconds(1.6);
  ASSERT_TRUE(form && ad);
  form->Show([this](std::optional<ConsentError>) { Heard("old form answered"); });
  ad->OnAdFullScreenContentClosed.Add([this] { Heard("old ad closed"); });
  ad->Show();
  PendingTask sign_in = CloudAuthService::Instance()->SignInAnonymouslyAsync();
  PendingTask fetch = RemoteConfigClient::Instance()->FetchConfigsAsync(NoAttributes{}, NoAttributes{});
  Frames(1);
  ASSERT_TRUE(consent.FormShowing());
  ASSERT_TRUE(ads.OnScreen());
  EXPECT_EQ(engine.Overlays().All().size(), 2u);

  // As the player's relaunch ends the old process: the engine drops what was posted to it
  // and the pause its ad held it in; the device's SDKs forget it.
  engine.EndProcess();
  device.NewProcess();
  Seconds(1);
  EXPECT_FALSE(consent.FormShowing());
  EXPECT_EQ(ads.Showing(), nullptr);
  EXPECT_TRUE(engine.Overlays().All().empty());
  EXPECT_TRUE(ads.Banners().empty());
  EXPECT_FALSE(consent.Accept());
  EXPECT_FALSE(ads.Close());
  EXPECT_FALSE(sign_in.IsCompleted());
  EXPECT_FALSE(fetch.IsCompleted());
  EXPECT_FALSE(cloud.Initialized());
  EXPECT_FALSE(cloud.SignedIn());
  EXPECT_EQ(ConsentInfoService::Status(), ConsentStatus::Unknown);  // not yet asked for
  EXPECT_TRUE(heard.empty());

  // The new process asks afresh: its own form shows; the device's settings stayed.
  form.reset();
  ConsentInfoService::Update(ConsentRequest{}, {});
  Seconds(0.6);
  EXPECT_EQ(ConsentInfoService::Status(), ConsentStatus::Required);
  ConsentDialog::Load([this, &form](std::shared_ptr<ConsentDialog> f, std::optional<ConsentError>) {
    engine.Post([&form, f] { form = f; });
  });
  Seconds(0.4);
  form->Show([this](std::optional<ConsentError> e) { Heard(e ? "new form failed: " + e->message : "new form answered"); });
  Frames(1);
  EXPECT_TRUE(consent.FormShowing());
  EXPECT_TRUE(consent.Accept());
  Frames(2);
  EXPECT_EQ(heard, std::vector<std::string>{"new form answered"});
}

}  // namespace
}  // namespace platform::testing
