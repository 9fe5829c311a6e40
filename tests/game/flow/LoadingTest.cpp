/*
 * Runs the loading panel frame by frame and checks its percentage count, tips, title colour and
 * sound against scaled game time. The fixture builds the panel and lets a few frames pass; a test
 * then adjusts the behaviour's public fields and calls Show, whose frame is time zero for what
 * follows. Where the moment of a change matters, an observer logs each new value of one text.
 */
#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Widgets.h"
#include "game/flow/Loading.h"
#include "scenes/LoadingPanel.h"
#include "scenes/SceneKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace game {
namespace {

// Records every change of one text, with the scaled time at which it happened.
class TextLog : public engine::EngineObserver {
 public:
  explicit TextLog(const engine::Text* text) : text_(text) {}
  // Texts are told apart by address, so another text that happens to hold the same value is not
  // logged.
  void OnTextChanged(const engine::Text& text) override {
    if (&text == text_) changes.emplace_back(engine::GameTime::Now(), text.Value());
  }
  std::vector<std::pair<double, std::string>> changes;

 private:
  const engine::Text* text_;
};

class LoadingTest : public ::testing::Test {
 protected:
  // The scene builder sets panel_ while the scene loads, so the accessors below work only after
  // that.
  LoadingTest() {
    engine_.RegisterScene("Panel", [this](engine::Scene& scene) {
      panel_ = &scenes::BuildLoadingPanel(scenes::MakeCanvas(scene));
    });
    engine_.LoadSceneNow("Panel");
    engine_.StepFrames(3);
  }
  Loading& Behaviour() { return *panel_->GetComponent<Loading>(); }
  engine::Text& Counter() { return *Behaviour().loadingText; }
  engine::Text& Tip() { return *Behaviour().tipTextComponent; }
  engine::AudioSource& Sound() { return *Behaviour().loadingSound; }
  // Shows the panel; it starts in the next frame. Returns that frame's time.
  double Show() {
    panel_->SetActive(true);
    engine_.StepFrames(1);
    return engine::GameTime::Now();
  }

  engine::Engine engine_;
  engine::SceneObject* panel_ = nullptr;
};

TEST_F(LoadingTest, CountsOneToHundredPercentThenStopsTheSound) {
  TextLog log(&Counter());
  engine_.AddObserver(&log);
  EXPECT_FALSE(Sound().IsPlaying());
  const double start = Show();
  EXPECT_TRUE(Sound().IsPlaying());
  ASSERT_FALSE(log.changes.empty());
  EXPECT_EQ(log.changes.front(), std::make_pair(start, std::string("1 %")));

  // The 99 steps from 1 to 100 take 0.05 s each, 4.95 s or 297 frames at 60 a second. After 296
  // the count still stands at 99.
  engine_.StepFrames(296);  // 4.95 s less one frame
  EXPECT_EQ(Counter().Value(), "99 %");
  engine_.StepFrames(1);
  EXPECT_EQ(Counter().Value(), "100 %");
  EXPECT_NEAR(log.changes.back().first - start, 4.95, 1e-6);
  EXPECT_TRUE(Sound().IsPlaying());
  engine_.StepFrames(2);
  EXPECT_TRUE(Sound().IsPlaying());
  engine_.StepFrames(1);  // 5 s
  EXPECT_FALSE(Sound().IsPlaying());
  engine_.StepSeconds(3);
  EXPECT_EQ(Counter().Value(), "100 %");
  // One change for each number: none is written twice, and nothing is written after 100.
  EXPECT_EQ(log.changes.size(), 100u);
  engine_.RemoveObserver(&log);
}

TEST_F(LoadingTest, StartAboveEndShowsNoNumberAndStopsTheSoundAtOnce) {
  Behaviour().startNumber = 10;
  Behaviour().endNumber = 9;
  // The marker would be overwritten by any number; counting from 10 up to 9 has no steps, so it
  // stays.
  Counter().SetValue("--");
  Show();
  EXPECT_FALSE(Sound().IsPlaying());
  engine_.StepSeconds(1);
  EXPECT_EQ(Counter().Value(), "--");
}

TEST_F(LoadingTest, ThreeTipsChangeEveryThreeSecondsInListOrder) {
  TextLog log(&Tip());
  engine_.AddObserver(&log);
  Behaviour().tips = {"one", "two", "three"};
  const double start = Show();
  // Long enough for the changes at 0, 3, 6 and 9 s but not the one at 12 s, so the fourth entry
  // shows the list starting over.
  engine_.StepSeconds(9.5);
  // Removed before the assertion below, which can leave the test early and destroy the log while
  // the engine still exists.
  engine_.RemoveObserver(&log);

  ASSERT_EQ(log.changes.size(), 4u);
  const std::vector<std::string> order = {"one", "two", "three", "one"};
  for (size_t i = 0; i < order.size(); ++i) {
    EXPECT_NEAR(log.changes[i].first - start, 3.0 * static_cast<double>(i), 1e-6) << i;
    EXPECT_EQ(log.changes[i].second, order[i]) << i;
  }
}

TEST_F(LoadingTest, NoTipRoutineWithoutTipsOrWhenSwitchedOff) {
  Tip().SetValue("kept");
  Behaviour().showBouncingTips = false;
  Show();
  // Running tips would have replaced the marker at 0 s and again at 3 s.
  engine_.StepSeconds(4);
  EXPECT_EQ(Tip().Value(), "kept");
}

TEST_F(LoadingTest, MissingTextsAndSoundDoNotStopThePanel) {
  Behaviour().loadingText.Reset();
  Behaviour().titleImg.Reset();
  Behaviour().loadingSound.Reset();
  Behaviour().tips = {"only"};
  Show();
  // Six seconds go past the end of the count and the moment the sound would stop at 5 s, so both
  // are reached with their targets missing.
  engine_.StepSeconds(6);
  EXPECT_EQ(Tip().Value(), "only");
}

TEST_F(LoadingTest, TitleTakesARandomOpaqueBrightSaturatedColourEveryTenthSecond) {
  engine::Image& title = *Behaviour().titleImg;
  Show();
  std::vector<engine::Color> seen;
  for (int i = 0; i < 200; ++i) {
    seen.push_back(title.GetColor());
    engine_.StepSeconds(0.1);
  }
  // The bounds start reversed so that the first sample sets both.
  float hue_spread_min = 1, hue_spread_max = 0;
  for (size_t i = 0; i < seen.size(); ++i) {
    const engine::Color& c = seen[i];
    const float max = std::max({c.r, c.g, c.b});
    const float min = std::min({c.r, c.g, c.b});
    EXPECT_EQ(c.a, 1.0f);
    EXPECT_GE(max, 0.5f - 1e-5f);
    EXPECT_LE(max, 1.0f + 1e-5f);
    // Guards the division below. For (0.8, 0.2, 0.4) the brightness is 0.8 and the saturation (0.8
    // - 0.2) / 0.8 = 0.75.
    ASSERT_GT(max, 0.0f);
    const float saturation = (max - min) / max;
    EXPECT_GE(saturation, 0.5f - 1e-5f);
    EXPECT_LE(saturation, 1.0f + 1e-5f);
    if (i > 0) {
      EXPECT_FALSE(c == seen[i - 1]) << "colour did not change at step " << i;
    }
    // The dominant channel shows the hue's sector: all three must occur.
    const float sector = (c.r == max) ? 0.0f : (c.g == max ? 0.5f : 1.0f);
    hue_spread_min = std::min(hue_spread_min, sector);
    hue_spread_max = std::max(hue_spread_max, sector);
  }
  // A minimum of 0 needs a sample led by red, and a maximum of 1 one led by blue.
  EXPECT_EQ(hue_spread_min, 0.0f);
  EXPECT_EQ(hue_spread_max, 1.0f);
}

}  // namespace
}  // namespace game
