// What a new start of the application resets, across the layers that own process-wide
// state: each registers its reset beside the value, and one call puts them all back.
#include "ads/banner/BannerAd.h"
#include "ads/fullscreen/AppOpenAdController.h"
#include "ads/gate/Ads_SDK_Manage.h"
#include "ads/remote/Nimbus_Remote_Data.h"
#include "engine/core/Engine.h"
#include "engine/core/ProcessWideReset.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "game/modes/GMLongDrive.h"
#include "game/modes/GMOpenWorld.h"
#include "platform/input/InputAxisRegistry.h"
#include "platform/vehicle/VehicleSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace app {
namespace {

using ::testing::IsSupersetOf;

// Changes a value in each of several layers, calls the reset once and expects the defaults again.
// Each value set here has to differ from its default, or the check after the reset would pass
// without any reset.
TEST(ProcessWideResetTest, ANewProcessPutsEveryLayersProcessWideStateBack) {
  // Checked by name and as a superset, so a layer may register more resets without breaking this
  // test, while one that stops registering is noticed. No engine exists yet: the resets have to be
  // registered without one.
  EXPECT_THAT(engine::ProcessWideReset::Registered(),
              IsSupersetOf({"the screen's size", "the vehicle control mode", "the input axes' values",
                            "the remote ad configuration's record", "the ads gate's flag and Instance",
                            "AppOpenAdController::Instance", "BannerAd::Instance", "the full-screen ad state",
                            "GMOpenWorld::Instance", "GMLongDrive::Instance"}));
  {
    engine::Engine engine;
    engine.RegisterScene("S", [](engine::Scene& scene) {
      scene.CreateObject("World").AddComponent<game::GMOpenWorld>();
      scene.CreateObject("Drive").AddComponent<game::GMLongDrive>();
    });
    // Loading the scene creates the two components, and with them their Instance handles are set.
    engine.LoadSceneNow("S");
    engine::Screen::SetSize(1080, 2400);
    platform::VehicleSettings::SetMode(platform::MobileControlMode::SteeringWheel);
    platform::InputAxisRegistry::Register("Vertical").Update(1.0f);
    ads::Nimbus_Remote_Data::AndroidInterstitialControl = true;
    ads::Nimbus_Remote_Data::Android_Admob_Interstitial_ID = "unit";
    ads::Ads_SDK_Manage::isAdsInitialize = true;
    // Without this, the checks on the handles after the reset would also pass if they had never
    // been set.
    ASSERT_TRUE(game::GMOpenWorld::Instance && game::GMLongDrive::Instance);

    // Called while the engine and its scene are still alive, so the handles are let go by the
    // reset and not by the destruction of their targets.
    engine::ProcessWideReset::NewProcess();
    EXPECT_EQ(engine::Screen::Width(), 1920);
    EXPECT_EQ(engine::Screen::Height(), 1080);
    EXPECT_EQ(platform::VehicleSettings::Mode(), platform::MobileControlMode::TouchScreen);
    EXPECT_EQ(platform::InputAxisRegistry::Value("Vertical"), 0.0f);
    EXPECT_FALSE(ads::Nimbus_Remote_Data::AndroidInterstitialControl);
    EXPECT_EQ(ads::Nimbus_Remote_Data::Android_Admob_Interstitial_ID, "");
    EXPECT_FALSE(ads::Ads_SDK_Manage::isAdsInitialize);
    // The handles let go although their targets still live: the new process has none yet.
    EXPECT_FALSE(game::GMOpenWorld::Instance);
    EXPECT_FALSE(game::GMLongDrive::Instance);
  }
  // Once more after the engine is gone, so that whatever its teardown may have changed does not
  // reach the tests that run later in this process.
  engine::ProcessWideReset::NewProcess();
}

}  // namespace
}  // namespace app
