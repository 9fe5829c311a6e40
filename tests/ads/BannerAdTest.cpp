/*
 * Loads scenes carrying a banner controller, advances engine time and reads the ad platform's live
 * views to see which exist and which show. The timeline behind the waits starts at a scene load:
 * views are requested in the first frame, released at about 1 s, rebuilt at about 1.5 s, and the
 * two top banners shown at about 2.5 s. The tests interrupt that sequence with pauses, further
 * loads, a switched-off control or a lost network. The remote record has to be changed before the
 * load it is meant to affect.
 */
#include "AdControllersFixture.h"
#include "ads/banner/BannerAd.h"
#include "engine/scene/FindInScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ads {
namespace {

using platform::AdScreenCorner;

class BannerTest : public testing::AdControllersFixture {
 protected:
  // A scene carrying a banner controller, as every scene of the game does.
  void LoadSceneWithController(const std::string& name) {
    engine.RegisterScene(name, [](engine::Scene& scene) {
      BannerAd& banner = scene.CreateObject("BannerAd").AddComponent<BannerAd>();
      // These ids differ from the remote ones, so the strings from Units() reveal which set the
      // controller chose.
      banner.Android_banner1_ID = "editor/banner";
      banner.Android_banner2_ID = "editor/banner-2";
      banner.Android_banner_Medium_ID = "editor/banner-medium";
    });
    engine.RequestSceneLoad(name);
    engine.StepFrames(2);  // loaded at the end of the first, started in the second
  }
  // The live views' unit ids, in creation order.
  std::vector<std::string> Units() const {
    std::vector<std::string> units;
    for (const auto& view : ads.Banners()) units.push_back(view->UnitId());
    return units;
  }
  // A hidden view and an absent view both give false; the count from Units() tells them apart.
  // With several views in one corner, the first created decides.
  bool Visible(AdScreenCorner corner) const {
    for (const auto& view : ads.Banners()) {
      if (view->Corner() == corner) return view->Visible();
    }
    return false;
  }
  BannerAd* Controller() { return engine::FindInScene::First<BannerAd>(); }
};

TEST_F(BannerTest, AfterASceneLoadTheViewsAreRebuiltAndTheTopBannersShown) {
  LoadSceneWithController("A");
  EXPECT_TRUE(log.Contains("Scene loaded: A"));
  EXPECT_TRUE(log.Contains("Using remote Ad Unit IDs (Android)"));
  // The first frame's request.
  EXPECT_EQ(Units(), (std::vector<std::string>{"remote/banner", "remote/banner-2", "remote/banner-medium"}));
  Seconds(1.05);
  EXPECT_TRUE(Units().empty()) << "released 1 s after the load";
  Seconds(0.5);
  EXPECT_EQ(Units().size(), 3u);
  Seconds(1.0);
  EXPECT_TRUE(log.Contains("Showing banner ads"));
  EXPECT_TRUE(Visible(AdScreenCorner::TopRight));
  EXPECT_TRUE(Visible(AdScreenCorner::TopLeft));
  EXPECT_FALSE(Visible(AdScreenCorner::BottomRight)) << "the rectangle stays hidden";
  Controller()->ShowRect();
  EXPECT_TRUE(Visible(AdScreenCorner::BottomRight));
  Controller()->HideRect();
  EXPECT_FALSE(Visible(AdScreenCorner::BottomRight));
}

TEST_F(BannerTest, OneEmptyRemoteIdSelectsAllThreeEditorIds) {
  R::Android_Admob_Banner2_ID.clear();
  LoadSceneWithController("A");
  EXPECT_TRUE(log.Contains("Using fallback Ad Unit IDs (Android)"));
  EXPECT_EQ(Units(), (std::vector<std::string>{"editor/banner", "editor/banner-2", "editor/banner-medium"}));
}

TEST_F(BannerTest, APauseInTheFirstSecondAndAHalfLeavesNoViewsUntilTheNextLoad) {
  LoadSceneWithController("A");
  Seconds(0.5);
  // The pause comes at 0.5 s, before the release and the rebuild. By 3.5 s an undisturbed sequence
  // would have rebuilt and shown its views, so an empty list means it did not resume.
  engine.PostSuspend(true);
  engine.PostSuspend(false);
  Seconds(3);
  EXPECT_TRUE(Units().empty());
  EXPECT_TRUE(log.Contains("Banner views not available, requesting new banners"));
  Controller()->ShowRect();
  EXPECT_TRUE(log.Contains("Rectangle banner not available, requesting new banner"));
  EXPECT_TRUE(Units().empty()) << "requests wait for the next scene load";
  LoadSceneWithController("B");
  Seconds(2.6);
  EXPECT_EQ(Units().size(), 3u);
}

// B loads 1.2 s after A, between A's release at 1 s and its rebuild at 1.5 s. If both sequences
// ran to their end there would be six views instead of three.
TEST_F(BannerTest, TwoSceneLoadsWithinTwoAndAHalfSecondsLeaveOneSetOfViews) {
  LoadSceneWithController("A");
  Seconds(1.2);
  LoadSceneWithController("B");
  Seconds(5);
  EXPECT_EQ(Units().size(), 3u);
  EXPECT_TRUE(Visible(AdScreenCorner::TopRight));
  EXPECT_TRUE(Visible(AdScreenCorner::TopLeft));
}

TEST_F(BannerTest, TheCopyALaterSceneBringsDoesNothing) {
  LoadSceneWithController("A");
  BannerAd* first = Controller();
  const int loads = Loads(platform::AdFormat::Banner);
  log.Clear();
  LoadSceneWithController("B");
  EXPECT_EQ(Controller(), first);
  EXPECT_EQ(BannerAd::Instance.Get(), first);
  // Compared two frames after the load, before the surviving controller's own rebuild can raise
  // the count.
  EXPECT_EQ(Loads(platform::AdFormat::Banner), loads) << "the copy requested nothing";
  EXPECT_EQ(LinesWith("Scene loaded: B"), 1) << "one scene-loaded hook";
}

TEST_F(BannerTest, WithBannersSwitchedOffAtALoadTheViewsStayAsTheyAre) {
  LoadSceneWithController("A");
  Seconds(3);
  // With the switch off a request is refused, so three views after B's load are the old ones: the
  // release is held back too, unlike in the offline case.
  R::AndroidBannerControl = false;
  LoadSceneWithController("B");
  Seconds(3);
  EXPECT_EQ(Units().size(), 3u);
  Controller()->RequestBanner();
  EXPECT_TRUE(log.Contains("Ads conditions not met, skipping banner request"));
}

// Releasing needs no network: a scene loaded offline does not keep the views of the one
// before (the rectangle its loading panel showed), and requests nothing until it is online.
TEST_F(BannerTest, OfflineAtALoadTheViewsAreReleasedAndNothingIsRequested) {
  LoadSceneWithController("A");
  Seconds(3);
  Controller()->ShowRect();
  Offline();
  Controller()->HideRect();
  EXPECT_FALSE(Visible(AdScreenCorner::BottomRight)) << "hiding needs no network";
  Controller()->ShowRect();
  // Counted after ShowRect, so that only requests caused by loading B could change the number.
  const int loads = Loads(platform::AdFormat::Banner);
  LoadSceneWithController("B");
  Seconds(3);
  EXPECT_TRUE(Units().empty());
  EXPECT_EQ(Loads(platform::AdFormat::Banner), loads);
  EXPECT_TRUE(log.Contains("Ads conditions not met, skipping banner request"));

  // Back online within the routine's first 1.5 s, the views are rebuilt as usual.
  LoadSceneWithController("C");
  Seconds(1);
  Online();
  Seconds(2);
  EXPECT_EQ(Units().size(), 3u);
  EXPECT_TRUE(Visible(AdScreenCorner::TopRight));
}

TEST_F(BannerTest, DestroyingTheControllerReleasesItsViews) {
  LoadSceneWithController("A");
  Seconds(3);
  engine::Destroy(Controller()->Owner());
  // The step lets the destruction take effect before the views are counted. The empty scene then
  // shows that the scene-loaded hook went with the controller.
  engine.Step();
  EXPECT_TRUE(Units().empty());
  engine.RegisterScene("Empty", [](engine::Scene&) {});
  engine.RequestSceneLoad("Empty");
  engine.StepFrames(2);
  EXPECT_FALSE(log.Contains("Scene loaded: Empty"));
}

}  // namespace
}  // namespace ads
