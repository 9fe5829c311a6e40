/*
 * Checks when the guard lets an ad call through, by reading the true or false it returns. Showing
 * the rectangle needs the SDK flag set, a reachable network and a banner controller in the scene,
 * and the tests take away one condition at a time. The flag is static and outlives an engine, so
 * the fixture resets process-wide state before and after each test.
 */
#include "ads/banner/BannerAd.h"
#include "ads/gate/Ads_SDK_Manage.h"
#include "engine/core/Engine.h"
#include "engine/core/ProcessWideReset.h"
#include "game/flow/AdsGuard.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class AdsGuardTest : public ::testing::Test {
 protected:
  AdsGuardTest() {
    engine::ProcessWideReset::NewProcess();
    engine_.RegisterScene("Ads", [](engine::Scene& scene) {
      scene.CreateObject("Banner").AddComponent<ads::BannerAd>();
    });
    engine_.RegisterScene("Empty", [](engine::Scene&) {});
  }
  ~AdsGuardTest() override { engine::ProcessWideReset::NewProcess(); }
  engine::Engine engine_;
};

TEST_F(AdsGuardTest, NoAdCallUntilTheSdkIsStartedAndOnline) {
  engine_.LoadSceneNow("Ads");
  EXPECT_FALSE(AdsGuard::ShowRect());
  // Hiding is refused too while the flag is unset, although it later passes without a network.
  EXPECT_FALSE(AdsGuard::HideRect());

  ads::Ads_SDK_Manage::isAdsInitialize = true;
  EXPECT_TRUE(AdsGuard::ShowRect());
  EXPECT_TRUE(AdsGuard::HideRect());

  engine_.App().SetReachability(engine::ReachabilityStatus::NotReachable);
  EXPECT_FALSE(AdsGuard::ShowRect());
  EXPECT_FALSE(AdsGuard::ShowInterstitial());
  EXPECT_TRUE(AdsGuard::HideRect()) << "hiding the rectangle needs no network";
  // Carrier data counts as online, and the same call succeeds again without a reload, so the
  // earlier refusal is not remembered.
  engine_.App().SetReachability(engine::ReachabilityStatus::ReachableViaCarrierDataNetwork);
  EXPECT_TRUE(AdsGuard::ShowRect());
}

TEST_F(AdsGuardTest, SkippedWhenTheSceneHasNoController) {
  // With the flag set and the network left at its default, which lets the first test's calls
  // through, only the missing controller can cause the refusals.
  ads::Ads_SDK_Manage::isAdsInitialize = true;
  engine_.LoadSceneNow("Empty");
  EXPECT_FALSE(AdsGuard::ShowRect());
  EXPECT_FALSE(AdsGuard::ShowInterstitial());
}

}  // namespace
}  // namespace game
