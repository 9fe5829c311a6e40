#pragma once
// A fixture for the ad controllers: the ads layer's fixture with ads started and every format
// switched on, remote unit ids that the simulated SDK fills, and counts of the loads it saw.

#include "AdsFixture.h"
#include "ads/gate/Ads_SDK_Manage.h"
#include "ads/remote/Nimbus_Remote_Data.h"
#include "platform/ads/AdsSimulation.h"

namespace ads::testing {

class AdControllersFixture : public AdsFixture {
 protected:
  using R = Nimbus_Remote_Data;

  AdControllersFixture() {
    Ads_SDK_Manage::isAdsInitialize = true;
    R::adsFunctionaltyAndroid = true;
    R::AndroidInterstitialControl = R::AndroidRewardedControl = R::AndroidBannerControl = true;
    R::Android_Admob_Interstitial_ID = "remote/interstitial";
    R::Android_Admob_Rewarded_ID = "remote/rewarded";
    R::Android_Admob_Banner_ID = "remote/banner";
    R::Android_Admob_Banner2_ID = "remote/banner-2";
    R::Android_Admob_Banner_Medium_ID = "remote/banner-medium";
    // The person leaves each ad to the test.
    ads.Settings().viewer.manual = true;
  }

  int Loads(platform::AdFormat format) const { return ads.LoadCount(format); }
  void NoFill(std::string_view target) {
    ads.Settings().SetLoad(platform::AdTarget::Parse(target), {platform::LoadBehaviour::Outcome::NoFill, {}});
  }
  void Fill(std::string_view target) { ads.Settings().SetLoad(platform::AdTarget::Parse(target), {}); }

  platform::AdsSimulation& ads = device.Ads();
};

}  // namespace ads::testing
