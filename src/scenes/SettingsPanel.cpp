/*
 * Builds the settings UI under a canvas: an opening button and a hidden full-screen panel with
 * music and sound sliders, quality buttons, control buttons and a close button. The GameSettings
 * component on the panel is the hub: the controls call its methods, and it receives pointers to
 * the sliders and button groups. All of this is wired while the panel is still hidden, so the
 * links are in place before the settings start.
 */
#include "scenes/SettingsPanel.h"

#include "engine/core/Handle.h"
#include "engine/ui/Widgets.h"
#include "game/state/GameSettings.h"
#include "scenes/SceneKit.h"

#include <array>
#include <string>

namespace scenes {

namespace {

struct QualityChoice {
  const char* name;
  const char* label;
  // The value SetQuality receives on a click. It is not the child index: child 1 carries 2 and
  // child 2 carries 4.
  int quality;
};

// In child order: the buttons of quality 0, 2 and 4.
constexpr std::array<QualityChoice, 3> kQualityChoices = {{
    {"QualityLowButton", "LOW", 0},
    {"QualityMediumButton", "MEDIUM", 2},
    {"QualityHighButton", "HIGH", 4},
}};

}  // namespace

void BuildSettingsPanel(engine::SceneObject& canvas) {
  engine::Button& open = MakeButton(canvas, "SettingsButton", "SETTINGS");
  // Hidden until opened: the settings start the first time the panel shows.
  engine::SceneObject& panel = MakeFullScreenPanel(canvas, "SettingsPanel", false);
  OnClickSetActive(open, panel, true);
  auto& settings = panel.AddComponent<game::GameSettings>();
  const engine::Handle<game::GameSettings> target(&settings);

  MakeText(panel, "SettingsTitle", "SETTINGS");

  MakeText(panel, "MusicLabel", "MUSIC");
  engine::Slider& music = MakeSlider(panel, "MusicSlider", 0, 1, 1);
  music.OnValueChanged.AddSceneListener(target, &game::GameSettings::MusicSliderMove);
  // Slider and settings are linked both ways: changes arrive through the listener above, and the
  // settings reach the slider through this pointer.
  settings.MusicSlider = &music;

  MakeText(panel, "SoundLabel", "SOUND");
  engine::Slider& sound = MakeSlider(panel, "SoundSlider", 0, 1, 1);
  sound.OnValueChanged.AddSceneListener(target, &game::GameSettings::SoundSliderMove);
  settings.SoundSlider = &sound;

  // Quality buttons: the label is child 0, the mark child 1.
  engine::SceneObject& quality = MakePanel(panel, "qualityBtns");
  for (const QualityChoice& choice : kQualityChoices) {
    engine::Button& button = MakeButton(quality, choice.name, choice.label);
    // The comparison leaves one tick showing at the start: LOW has quality 0, while 2 and 4 keep
    // theirs hidden.
    MakeMark(button.Owner(), choice.quality == 0);
    OnClick(button, settings, &game::GameSettings::SetQuality, choice.quality);
  }
  settings.qualityBtns = &quality;

  // Control buttons: the mark is child 0.
  engine::SceneObject& controls = MakePanel(panel, "controllerBtns");
  OnClick(MakeMarkFirstButton(controls, "TouchButton", "TOUCH", true), settings,
          &game::GameSettings::MobileTouchControl);
  OnClick(MakeMarkFirstButton(controls, "SteeringWheelButton", "STEERING WHEEL", false), settings,
          &game::GameSettings::MobileSteeringControl);
  settings.controllerBtns = &controls;

  engine::Button& close = MakeButton(panel, "SettingsCloseButton", "CLOSE");
  // Closing hides the panel and destroys nothing, so the same component and wiring serve the next
  // opening.
  OnClickSetActive(close, panel, false);
}

}  // namespace scenes
