// The settings panel as the main menu holds it: the real panel builder under a small menu
// whose MainMenuManager object carries the menu music.
#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Widgets.h"
#include "game/GameSceneFixture.h"
#include "game/flow/MainMenuManager.h"
#include "game/state/ControllerSetting.h"
#include "platform/vehicle/VehicleSettings.h"
#include "scenes/SceneKit.h"
#include "scenes/SettingsPanel.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace game {
namespace {

using platform::MobileControlMode;
using platform::VehicleSettings;

const std::string kPanel = "Canvas/SettingsPanel";
// The order gives the index used by QualityMark. Tapping these buttons stores 0, 2 and 4, so index
// and stored value differ.
const std::vector<std::string> kQualityButtons = {"QualityLowButton", "QualityMediumButton", "QualityHighButton"};
// Here the index equals the stored "Controller" value: 0 for touch, 1 for the steering wheel.
const std::vector<std::string> kControlButtons = {"TouchButton", "SteeringWheelButton"};

// A loaded menu: canvas, the settings button and panel, and the music object, which carries
// a MainMenuManager unless told otherwise.
struct Menu : testing::GameScene {
  explicit Menu(bool with_manager = true) : GameScene(60.0, testing::Scenes::Own) {
    // The builder runs when the scene is loaded and sets music through the captured this. The
    // pointer refers to a component of that scene and is valid only as long as the scene lives.
    engine_.RegisterScene("MainMenu", [this, with_manager](engine::Scene& scene) {
      engine::SceneObject& canvas = scenes::MakeCanvas(scene);
      engine::SceneObject& menu = scene.CreateObject("MainMenuManager");
      music = &menu.AddComponent<engine::AudioSource>(engine::AudioClip{"menu", 60.0}, true, true);
      if (with_manager) menu.AddComponent<MainMenuManager>();
      scenes::BuildSettingsPanel(canvas);
    });
    engine_.LoadSceneNow("MainMenu");
    engine_.Step();
  }

  // Opens the panel and runs the frame in which it starts.
  void Open() {
    // The tap only shows the panel. Its stored settings are applied in the frame that follows, so
    // checks made without the step would still see the old marks and volumes.
    Tap("Canvas/SettingsButton");
    engine_.Step();
  }
  engine::Slider& Slider(const std::string& name) { return *At(kPanel + "/" + name).GetComponent<engine::Slider>(); }
  // The mark is the second child of a quality button but the first child of a control button, so a
  // change to the panel's child order breaks these two lookups.
  engine::SceneObject& QualityMark(int i) { return *At(kPanel + "/qualityBtns/" + kQualityButtons[i]).Child(1); }
  engine::SceneObject& ControlMark(int i) { return *At(kPanel + "/controllerBtns/" + kControlButtons[i]).Child(0); }
  std::vector<bool> QualityMarks() {
    // Reads each mark's own flag, which does not depend on whether the panel above it is open.
    return {QualityMark(0).ActiveSelf(), QualityMark(1).ActiveSelf(), QualityMark(2).ActiveSelf()};
  }
  std::vector<bool> ControlMarks() { return {ControlMark(0).ActiveSelf(), ControlMark(1).ActiveSelf()}; }
  // Turning all marks on first makes both effects visible: a listed value hides the other marks,
  // while an unlisted one leaves the whole row shown.
  void ShowAllMarks() {
    for (int i = 0; i < 3; ++i) QualityMark(i).SetActive(true);
    for (int i = 0; i < 2; ++i) ControlMark(i).SetActive(true);
  }
  engine::PreferenceStore& Prefs() { return engine_.Preferences(); }

  engine::AudioSource* music = nullptr;
};

// An empty optional means the key is absent from the store, which is not the same as a stored 0
// even though both lead to the same marks.
struct StoredCase {
  const char* name;
  std::optional<int> quality;
  std::optional<int> controller;
  MobileControlMode mode_before;
  std::vector<bool> quality_marks;
  std::vector<bool> control_marks;
  MobileControlMode mode_after;
};

TEST(GameSettings, OpeningThePanelAppliesTheStoredSettings) {
  // Every mark is shown before the panel opens, so a value that applies nothing leaves
  // them all shown.
  const std::vector<StoredCase> cases = {
      {"fresh store", std::nullopt, std::nullopt, MobileControlMode::SteeringWheel, {true, false, false},
       {true, false}, MobileControlMode::TouchScreen},
      {"quality 2, wheel", 2, 1, MobileControlMode::TouchScreen, {false, true, false}, {false, true},
       MobileControlMode::SteeringWheel},
      {"quality 4, touch", 4, 0, MobileControlMode::SteeringWheel, {false, false, true}, {true, false},
       MobileControlMode::TouchScreen},
      {"unlisted values", 3, 2, MobileControlMode::SteeringWheel, {true, true, true}, {true, true},
       MobileControlMode::SteeringWheel},
      {"negative values", -1, -1, MobileControlMode::TouchScreen, {true, true, true}, {true, true},
       MobileControlMode::TouchScreen},
  };
  for (const StoredCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new menu for each case brings its own engine and a panel that has not started yet; the
    // stored settings are applied only at that first start.
    Menu menu;
    if (c.quality) menu.Prefs().SetInt("Quality", *c.quality);
    if (c.controller) menu.Prefs().SetInt("Controller", *c.controller);
    // The mode is static and would carry over from the case before. Where a change is expected it
    // is set to the opposite of the result; for unlisted values it equals the result, which shows
    // that nothing was applied.
    VehicleSettings::SetMode(c.mode_before);
    menu.ShowAllMarks();
    menu.Open();

    EXPECT_EQ(menu.QualityMarks(), c.quality_marks);
    EXPECT_EQ(menu.ControlMarks(), c.control_marks);
    EXPECT_EQ(VehicleSettings::Mode(), c.mode_after);
    EXPECT_FLOAT_EQ(menu.Slider("MusicSlider").Value(), 1.0f);
    EXPECT_FLOAT_EQ(menu.Slider("SoundSlider").Value(), 1.0f);
    // Reading the store writes nothing back except what the sliders hold.
    EXPECT_EQ(menu.Prefs().HasKey("Quality"), c.quality.has_value());
    // A value taken from a default must not be stored as if the player had chosen it.
    EXPECT_EQ(menu.Prefs().HasKey("Controller"), c.controller.has_value());
  }
}

// The music volume and the master volume multiply: 0.5 * 0.5 gives a loudness of 0.25. "Music"
// sets the source's own volume and "Sound" the master volume.
TEST(GameSettings, HalfMusicAndHalfSoundPlayTheMenuMusicAtAQuarterAndSlidersActAtOnce) {
  Menu menu;
  menu.Prefs().SetFloat("Music", 0.5f);
  menu.Prefs().SetFloat("Sound", 0.5f);
  menu.Open();
  EXPECT_FLOAT_EQ(menu.Slider("MusicSlider").Value(), 0.5f);
  EXPECT_FLOAT_EQ(menu.Slider("SoundSlider").Value(), 0.5f);
  EXPECT_FLOAT_EQ(menu.music->Loudness(), 0.25f);

  // Something else moves the volumes: the next frame puts the stored ones back.
  menu.music->SetVolume(1.0f);
  // With both volumes at 1 the loudness would be 1.0, so the 0.25 after the step shows that the
  // stored values are applied again each frame.
  engine::MasterVolume::Set(1.0f);
  menu.engine_.Step();
  EXPECT_FLOAT_EQ(menu.music->Loudness(), 0.25f);

  // A slider move is stored and heard before the next frame.
  menu.Slider("SoundSlider").SetValue(1.0f);
  EXPECT_FLOAT_EQ(menu.Prefs().GetFloat("Sound", -1), 1.0f);
  // Music is still 0.5 and the master is now 1, hence 0.5. No step lies between the slider move
  // and this check, so the slider's handler must apply the volume itself.
  EXPECT_FLOAT_EQ(menu.music->Loudness(), 0.5f);
  menu.Slider("MusicSlider").SetValue(0.2f);
  EXPECT_FLOAT_EQ(menu.Prefs().GetFloat("Music", -1), 0.2f);
  EXPECT_FLOAT_EQ(menu.music->Loudness(), 0.2f);
}

TEST(GameSettings, ChoicesAreStoredWithoutMovingTheMarksOrApplyingTheQuality) {
  Menu menu;
  menu.Open();
  // Kept for comparison at the end: the quality buttons store a number but leave the engine's
  // level alone.
  const int level_in_force = engine::QualityLevel::Get();

  menu.Tap(kPanel + "/controllerBtns/SteeringWheelButton");
  EXPECT_EQ(menu.Prefs().GetInt("Controller", -1), 1);
  // The mode, unlike the quality, changes at the tap. Its number in the enum is 2 while the stored
  // setting is 1, so the two must not be cast into each other.
  EXPECT_EQ(static_cast<int>(VehicleSettings::Mode()), 2);
  menu.Tap(kPanel + "/qualityBtns/QualityHighButton");
  EXPECT_EQ(menu.Prefs().GetInt("Quality", -1), 4);
  menu.Tap(kPanel + "/qualityBtns/QualityMediumButton");
  EXPECT_EQ(menu.Prefs().GetInt("Quality", -1), 2);
  menu.engine_.Step();

  // The marks still show what was applied when the panel first opened, quality 0 and touch, though
  // the store now holds 2 and 1.
  EXPECT_EQ(menu.QualityMarks(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(menu.ControlMarks(), (std::vector<bool>{true, false}));
  EXPECT_EQ(engine::QualityLevel::Get(), level_in_force);

  // Closing and opening again does not start the settings a second time.
  menu.Tap(kPanel + "/SettingsCloseButton");
  // The store says steering wheel by now, so marks that still show touch prove that reopening does
  // not read it again.
  menu.Open();
  EXPECT_EQ(menu.ControlMarks(), (std::vector<bool>{true, false}));

  menu.Tap(kPanel + "/controllerBtns/TouchButton");
  EXPECT_EQ(menu.Prefs().GetInt("Controller", -1), 0);
  EXPECT_EQ(VehicleSettings::Mode(), MobileControlMode::TouchScreen);
  menu.Tap(kPanel + "/qualityBtns/QualityLowButton");
  EXPECT_EQ(menu.Prefs().GetInt("Quality", -1), 0);
}

// The manager is how the settings reach the music source. Without it the source stays at volume 1
// whatever "Music" holds, while the master volume and the storing of both sliders go on working.
TEST(GameSettings, WithoutAMainMenuManagerOnlyTheMusicIsSkipped) {
  Menu menu(/*with_manager=*/false);
  menu.Prefs().SetFloat("Music", 0.3f);
  menu.Prefs().SetFloat("Sound", 0.5f);
  menu.Open();
  EXPECT_FLOAT_EQ(engine::MasterVolume::Get(), 0.5f);
  EXPECT_FLOAT_EQ(menu.music->Volume(), 1.0f);

  menu.Slider("MusicSlider").SetValue(0.2f);
  menu.Slider("SoundSlider").SetValue(0.8f);
  menu.engine_.Step();
  EXPECT_FLOAT_EQ(menu.Prefs().GetFloat("Music", -1), 0.2f);
  EXPECT_FLOAT_EQ(menu.Prefs().GetFloat("Sound", -1), 0.8f);
  EXPECT_FLOAT_EQ(engine::MasterVolume::Get(), 0.8f);
  EXPECT_FLOAT_EQ(menu.music->Volume(), 1.0f);
}

TEST(ControllerSetting, AMissingRootOrMarkStillAppliesTheMode) {
  Menu menu;  // an engine and a store
  menu.Prefs().SetInt("Controller", 1);
  // With no root there are no marks to set, but the stored 1 must still select the steering wheel.
  ApplyStoredController(nullptr);
  EXPECT_EQ(VehicleSettings::Mode(), MobileControlMode::SteeringWheel);

  // A root whose buttons carry no marks.
  engine::SceneObject& root = menu.engine_.ActiveScene()->CreateObject("controllerBtns");
  // The touch button has no child to serve as a mark and the steering wheel button does not exist,
  // so both lookups have to tolerate a gap.
  root.CreateChild("TouchButton");
  menu.Prefs().SetInt("Controller", 0);
  ApplyStoredController(&root);
  EXPECT_EQ(VehicleSettings::Mode(), MobileControlMode::TouchScreen);

  // The two setters store the choice and switch the mode in one call, without needing a panel.
  SetSteeringControl();
  EXPECT_EQ(menu.Prefs().GetInt("Controller", -1), 1);
  EXPECT_EQ(VehicleSettings::Mode(), MobileControlMode::SteeringWheel);
  SetTouchControl();
  EXPECT_EQ(menu.Prefs().GetInt("Controller", -1), 0);
}

}  // namespace
}  // namespace game
