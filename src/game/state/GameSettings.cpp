#include "game/state/GameSettings.h"

#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/FindInScene.h"
#include "game/flow/MainMenuManager.h"
#include "game/state/ControllerSetting.h"
#include "game/state/PrefsManager.h"

#include <array>

namespace game {

namespace {

// The quality values of the three buttons, in child order.
constexpr std::array<int, 3> kQualityValues = {0, 2, 4};

// The menu music: the audio source on the main menu manager's object, when there is one.
engine::AudioSource* MenuMusic() {
  MainMenuManager* manager = engine::FindInScene::First<MainMenuManager>();
  return manager ? manager->MusicSource() : nullptr;
}

void ApplyMusicVolume() {
  if (engine::AudioSource* music = MenuMusic()) music->SetVolume(PrefsManager::MusicPref());
}

void ApplyStoredQualityMarks(engine::SceneObject* qualityBtns) {
  const int stored = engine::Preferences().GetInt(keys::kQuality, 0);
  int selected = -1;
  for (int i = 0; i < static_cast<int>(kQualityValues.size()); ++i) {
    if (kQualityValues[static_cast<size_t>(i)] == stored) selected = i;
  }
  // A value of no button leaves the marks as the scene has them.
  if (selected < 0 || !qualityBtns) return;
  for (int i = 0; i < static_cast<int>(kQualityValues.size()); ++i) {
    engine::SceneObject* button = qualityBtns->Child(i);
    if (engine::SceneObject* mark = button ? button->Child(1) : nullptr) mark->SetActive(i == selected);
  }
}

}  // namespace

void GameSettings::Start() { initializeSetting(); }

void GameSettings::initializeSetting() {
  // Setting a slider raises its change event when the value changes; the handlers then
  // store the same value again.
  if (engine::Slider* slider = MusicSlider.Get()) slider->SetValue(PrefsManager::MusicPref());
  if (engine::Slider* slider = SoundSlider.Get()) slider->SetValue(PrefsManager::SoundPref());
  engine::MasterVolume::Set(PrefsManager::SoundPref());
  ApplyStoredQualityMarks(qualityBtns.Get());
  ApplyStoredController(controllerBtns.Get());
}

void GameSettings::OnFrame() {
  ApplyMusicVolume();
  engine::MasterVolume::Set(PrefsManager::SoundPref());
}

void GameSettings::MusicSliderMove(float value) {
  engine::Preferences().SetFloat(keys::kMusic, value);
  ApplyMusicVolume();
}

void GameSettings::SoundSliderMove(float value) {
  engine::Preferences().SetFloat(keys::kSound, value);
  engine::MasterVolume::Set(PrefsManager::SoundPref());
}

void GameSettings::SetQuality(int qualityNbr) { engine::Preferences().SetInt(keys::kQuality, qualityNbr); }

void GameSettings::MobileTouchControl() { SetTouchControl(); }

void GameSettings::MobileSteeringControl() { SetSteeringControl(); }

}  // namespace game
