// The shared game-scene fixture refuses the taps a person cannot make, for the reason the
// player gives: the long drive's info panel covers its pause button until OK is tapped.
#include "game/GameSceneFixture.h"

#include <gtest/gtest-spi.h>

namespace game::testing {
namespace {

const std::string kPause = "Canvas/PauseButton";

TEST_F(GameSceneTest, ATapBeneathAPanelIsRefusedUntilThePanelCloses) {
  Enter("DesertDrive");
  ASSERT_TRUE(ShownInHierarchy("Canvas/InfoPanel"));
  EXPECT_EQ(WhyUntappable(kPause), "covered by Canvas/InfoPanel");
  bool tapped = true;
  EXPECT_NONFATAL_FAILURE(tapped = Tap(kPause), "cannot tap Canvas/PauseButton");
  EXPECT_FALSE(tapped);
  EXPECT_FALSE(ShownSelf("Canvas/PausePanel")) << "a refused tap does nothing";

  CloseInfoPanel();
  EXPECT_FALSE(ShownSelf("Canvas/InfoPanel"));
  EXPECT_EQ(WhyUntappable(kPause), "");
  EXPECT_TRUE(Tap(kPause));
  EXPECT_TRUE(ShownSelf("Canvas/PausePanel"));
}

TEST_F(GameSceneTest, AHiddenButtonOrABackgroundedGameTakesNoTap) {
  Enter("DesertDrive");
  CloseInfoPanel();
  EXPECT_EQ(WhyUntappable("Canvas/PausePanel/ResumeButton"), "it is hidden");
  engine_.PostSuspend(true);
  engine_.Step();
  EXPECT_EQ(WhyUntappable(kPause), "the application is paused (in the background)");
  engine_.PostSuspend(false);
  engine_.Step();
  EXPECT_EQ(WhyUntappable(kPause), "");
}

}  // namespace
}  // namespace game::testing
