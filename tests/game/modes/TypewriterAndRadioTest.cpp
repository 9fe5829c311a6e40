// The objective typewriter, the long drive's info panel and the radio's station button, in
// the real game scenes: when the typed text is complete at 60 and at 30 frames a second,
// what shows meanwhile, pause, two typings at once, closing, and the radio's positions.
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/FindInScene.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Utf16.h"
#include "engine/ui/Widgets.h"
#include "game/GameSceneFixture.h"
#include "game/modes/GMLongDrive.h"
#include "game/modes/GMOpenWorld.h"
#include "scenes/SceneCatalog.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace game {
namespace {

const std::string kObjectivePanel = "Canvas/ObjectivePanel";
const std::string kDialogue = "Canvas/ObjectivePanel/Dialogue";
const std::string kObjectiveOk = "Canvas/ObjectivePanel/ObjectiveOkButton";
const std::string kInfoPanel = "Canvas/InfoPanel";
const std::string kInfoText = "Canvas/InfoPanel/InfoText";
const std::string kInfoOk = "Canvas/InfoPanel/InfoOkButton";
const std::string kRadioButton = "Canvas/VehicleCanvas/RadioButton";

// 25 UTF-16 code units.
const std::string kObjective25 = "Jump the ramp, then park.";

class TypewriterTest : public testing::GameSceneTest {
 protected:
  explicit TypewriterTest(double fps = 60.0) : GameSceneTest(fps) {}

  bool Unlocked(const std::string& path) { return ButtonAt(path).Interactable(); }
  // A tap, then the frame it is delivered in.
  void TapThenStep(const std::string& path) {
    Tap(path);
    engine_.Step();
  }
  GameModeManager& Manager() { return *engine::FindInScene::First<GameModeManager>(); }
  GMLongDrive& LongDrive() { return *engine::FindInScene::First<GMLongDrive>(); }
  engine::AudioSource& TypingSound() { return *Manager().typingSound.Get(); }
  double Now() { return engine::GameTime::Now(); }

  // Steps frames until `done` holds (at most `limit` seconds); the game time it took from `since`.
  double SecondsUntil(double since, const std::function<bool()>& done, double limit = 10.0) {
    while (!done()) {
      if (Now() - since > limit) return -1.0;
      engine_.Step();
    }
    return Now() - since;
  }
};

class TypewriterAtFrameRate : public TypewriterTest, public ::testing::WithParamInterface<double> {
 protected:
  TypewriterAtFrameRate() : TypewriterTest(GetParam()) {}
};

// A text of k code units is complete 1 + 0.04 k s after it starts typing, at any frame rate
// (within one frame); the button unlocks then and the typing sound stops.
TEST_P(TypewriterAtFrameRate, ObjectiveUnlocksItsButtonWhenTheLastUnitIsTyped) {
  struct Case {
    std::string text;
    int units;
  };
  const std::vector<Case> cases = {
      {kObjective25, 25},
      {"", 0},
      {"\xF0\x9F\x9A\x97 go", 5},  // a character outside the basic plane takes two steps
  };
  const double frame = 1.0 / GetParam();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Enter("OpenWorld");
    Manager().ObjectPanelOn();
    EXPECT_TRUE(ShownSelf(kObjectivePanel));
    EXPECT_FALSE(Unlocked(kObjectiveOk));
    const double opened = Now();
    Manager().ShowObjective(c.text);
    EXPECT_EQ(TextOf(kDialogue), "");

    const double typing_starts = SecondsUntil(opened, [&] { return TypingSound().IsPlaying() || Unlocked(kObjectiveOk); });
    EXPECT_NEAR(typing_starts, 1.0, frame + 1e-9);
    const double unlocked = SecondsUntil(opened, [&] { return Unlocked(kObjectiveOk); });
    EXPECT_NEAR(unlocked, 1.0 + 0.04 * c.units, frame + 1e-9);
    EXPECT_EQ(TextOf(kDialogue), c.text);
    EXPECT_FALSE(TypingSound().IsPlaying());
  }
}

INSTANTIATE_TEST_SUITE_P(FrameRates, TypewriterAtFrameRate, ::testing::Values(60.0, 30.0),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)) + "fps"; });

// What the panel shows while typing: growing prefixes of the text, always valid UTF-8, never
// half of a pair; ill-formed bytes show as U+FFFD and the whole text ends the same way.
TEST_F(TypewriterTest, TypingShowsWholeCharactersOnlyAndReplacesIllFormedBytes) {
  const std::string car = "\xF0\x9F\x9A\x97";
  const std::string typed = "a" + car + "\xFF" "b";
  const std::string whole = "a" + car + "\xEF\xBF\xBD" "b";
  Enter("OpenWorld");
  Manager().ObjectPanelOn();
  const double opened = Now();
  Manager().ShowObjective(typed);
  std::vector<std::string> seen;
  SecondsUntil(opened, [&] {
    const std::string shown = TextOf(kDialogue);
    if (seen.empty() || seen.back() != shown) seen.push_back(shown);
    return Unlocked(kObjectiveOk);
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"", "a", "a" + car, "a" + car + "\xEF\xBF\xBD", whole}));
  EXPECT_EQ(TextOf(kDialogue), whole);
  EXPECT_NEAR(Now() - opened, 1.0 + 0.04 * 5, 1.0 / 60 + 1e-9);
}

TEST_F(TypewriterTest, APauseHoldsTheTyping) {
  Enter("OpenWorld");
  Manager().ObjectPanelOn();
  const double opened = Now();
  Manager().ShowObjective(kObjective25);
  engine_.StepSeconds(1.2);
  engine::GameTime::SetScale(0.0f);
  const std::string held = TextOf(kDialogue);
  EXPECT_FALSE(held.empty());
  engine_.StepSeconds(3.0);
  EXPECT_EQ(TextOf(kDialogue), held);
  EXPECT_FALSE(Unlocked(kObjectiveOk));
  engine::GameTime::SetScale(1.0f);
  // Game time stood still meanwhile: the text completes 2 s of game time after it started.
  EXPECT_NEAR(SecondsUntil(opened, [&] { return Unlocked(kObjectiveOk); }), 2.0, 1.0 / 60 + 1e-9);
}

// A second objective does not stop the first: their units interleave, the first to end
// stops the sound while the other still types, and the last to end decides what stays.
TEST_F(TypewriterTest, TwoObjectivesTypeSideBySide) {
  Enter("OpenWorld");
  Manager().ObjectPanelOn();
  Manager().ShowObjective("abcd");    // complete at 1.16 s
  engine_.StepSeconds(1.02);          // "a" is shown
  Manager().ShowObjective("XY");      // clears the text, types at 2.02 and 2.06, complete at 2.10
  EXPECT_EQ(TextOf(kDialogue), "");
  engine_.StepSeconds(0.2);
  EXPECT_EQ(TextOf(kDialogue), "abcd");
  EXPECT_TRUE(Unlocked(kObjectiveOk));
  EXPECT_FALSE(TypingSound().IsPlaying());
  engine_.StepSeconds(0.82);
  EXPECT_EQ(TextOf(kDialogue), "abcdX");
  EXPECT_TRUE(TypingSound().IsPlaying());
  engine_.StepSeconds(0.2);
  EXPECT_EQ(TextOf(kDialogue), "XY");
  EXPECT_FALSE(TypingSound().IsPlaying());
}

// The OK button closes the panel 1 s later into the in-car HUD; with no countdown in the
// scene nothing else happens. A typing still running goes on in the hidden panel.
TEST_F(TypewriterTest, TheOkButtonClosesThePanelOneSecondLater) {
  for (const char* scene : {"OpenWorld", "DesertDrive"}) {
    SCOPED_TRACE(scene);
    Enter(scene);
    CloseInfoPanel();
    At(kObjectivePanel).SetActive(true);
    TapThenStep(kObjectiveOk);
    EXPECT_FALSE(ShownSelf("Canvas/VehicleCanvas"));
    engine_.StepSeconds(0.9);
    EXPECT_TRUE(ShownSelf(kObjectivePanel));
    engine_.StepSeconds(0.2);
    EXPECT_FALSE(ShownSelf(kObjectivePanel));
    EXPECT_TRUE(ShownSelf("Canvas/VehicleCanvas"));

    Manager().ObjectPanelOn();
    Manager().ShowObjective(kObjective25);
    Manager().ObjectPanelOff();
    engine_.StepSeconds(1.1);
    EXPECT_FALSE(ShownSelf(kObjectivePanel));
    EXPECT_FALSE(Unlocked(kObjectiveOk));
    engine_.StepSeconds(1.5);
    EXPECT_TRUE(Unlocked(kObjectiveOk));
    EXPECT_EQ(TextOf(kDialogue), kObjective25);
  }
}

// A second info text replaces the first at once and locks the button until it is complete.
TEST_F(TypewriterTest, ShowInfoTwiceShowsOnlyTheSecondText) {
  Enter("DesertDrive");
  // The current activity has opened the panel with its own text as the scene started.
  EXPECT_TRUE(ShownSelf(kInfoPanel));
  LongDrive().ShowInfo("Fill up at the next station.");
  EXPECT_TRUE(ShownSelf(kInfoPanel));
  EXPECT_FALSE(Unlocked(kInfoOk));
  engine_.StepSeconds(1.5);
  ASSERT_FALSE(TextOf(kInfoText).empty());

  ButtonAt(kInfoOk).SetInteractable(true);
  const double second = Now();
  LongDrive().ShowInfo("Drive on.");
  EXPECT_EQ(TextOf(kInfoText), "");
  EXPECT_FALSE(Unlocked(kInfoOk));
  std::vector<std::string> seen;
  const double done = SecondsUntil(second, [&] {
    const std::string shown = TextOf(kInfoText);
    if (seen.empty() || seen.back() != shown) seen.push_back(shown);
    return Unlocked(kInfoOk);
  });
  EXPECT_NEAR(done, 1.0 + 0.04 * 9, 1.0 / 60 + 1e-9);
  for (const std::string& shown : seen) EXPECT_EQ(std::string("Drive on.").rfind(shown, 0), 0u) << shown;
  EXPECT_EQ(TextOf(kInfoText), "Drive on.");
  EXPECT_FALSE(TypingSound().IsPlaying());

  TapThenStep(kInfoOk);
  EXPECT_FALSE(ShownSelf(kInfoPanel));
}

// What the radio plays and which icon its button shows.
struct Position {
  std::string clip;
  bool playing;
  std::string icon;
  friend bool operator==(const Position&, const Position&) = default;
  friend void PrintTo(const Position& p, std::ostream* os) {
    *os << p.clip << (p.playing ? " playing, " : " stopped, ") << p.icon;
  }
};

class RadioTest : public TypewriterTest {
 protected:
  Position Radio() {
    const engine::AudioSource& radio = *Manager().carMusicAudioSource.Get();
    const auto& sprite = Manager().carMusicBtnImage->GetSprite();
    return {radio.Clip() ? radio.Clip()->name : "", radio.IsPlaying(), sprite ? sprite->name : ""};
  }
  void Press() {
    At("Canvas/VehicleCanvas").SetActive(true);
    TapThenStep(kRadioButton);
  }
};

TEST_F(RadioTest, PressesStepThroughTheStationsAndOff) {
  struct Case {
    std::vector<engine::AudioClip> stations;
    std::vector<Position> presses;
  };
  const engine::AudioClip one{"one", 60}, two{"two", 60}, three{"three", 60};
  const std::vector<Case> cases = {
      {{one, two, three},
       {{"two", true, "music_unmute"},
        {"three", true, "music_unmute"},
        {"three", false, "music_mute"},
        {"one", true, "music_unmute"},
        {"two", true, "music_unmute"}}},
      {{one},
       {{"one", false, "music_mute"},
        {"one", true, "music_unmute"},
        {"one", false, "music_mute"},
        {"one", true, "music_unmute"}}},
  };
  for (const char* scene : {"OpenWorld", "DesertDrive"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(scene) + " with " + std::to_string(c.stations.size()) + " stations");
      Enter(scene);
      CloseInfoPanel();
      Manager().carMusicsList = c.stations;
      Manager().carMusicAudioSource->SetClip(c.stations.front());
      std::vector<Position> seen;
      for (size_t i = 0; i < c.presses.size(); ++i) {
        Press();
        seen.push_back(Radio());
      }
      EXPECT_EQ(seen, c.presses);
    }
  }
}

// Getting in with the radio off plays its last clip under the muted icon; the next press
// selects the first station.
TEST_F(RadioTest, TheGamesOwnPlayAndStopLeaveThePositionAlone) {
  Enter("OpenWorld");
  for (int i = 0; i < 3; ++i) Press();
  ASSERT_EQ(Radio(), (Position{"radio_station_3", false, "music_mute"}));
  Manager().CarMusicOn();
  EXPECT_EQ(Radio(), (Position{"radio_station_3", true, "music_mute"}));
  Manager().CarMusicOff();
  Press();
  EXPECT_EQ(Radio(), (Position{"radio_station_1", true, "music_unmute"}));
}

TEST_F(RadioTest, NoStationsMeansTheButtonOnlyWarns) {
  Enter("DesertDrive");
  CloseInfoPanel();
  Manager().carMusicsList.clear();
  const Position before = Radio();
  engine::CapturingLogSink log;
  Press();
  Press();
  EXPECT_EQ(Radio(), before);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no stations"));
}

}  // namespace
}  // namespace game
