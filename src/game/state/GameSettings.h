#pragma once
// The main menu's settings panel: music and sound volume (two sliders), graphics quality
// (three buttons) and driving controls (touch or steering wheel). Choices are stored at
// once; the marks show what was stored when the panel first started and are not moved by
// the choices. The quality is only stored here: the game modes apply it.

#include "engine/core/Handle.h"
#include "engine/scene/SceneBehaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Widgets.h"

namespace game {

class GameSettings : public engine::SceneBehaviour {
 public:
  // Set by the scene.
  engine::Handle<engine::Slider> MusicSlider;
  engine::Handle<engine::Slider> SoundSlider;
  // Child i is the button of quality 0, 2, 4; child 1 of each button is its mark.
  engine::Handle<engine::SceneObject> qualityBtns;
  // Child 0 touch, child 1 steering wheel; child 0 of each button is its mark.
  engine::Handle<engine::SceneObject> controllerBtns;

  void Start() override;
  // Keeps the menu music and the master volume at the stored values.
  void OnFrame() override;

  // Bound to the sliders' change events, which deliver the slider's value.
  void MusicSliderMove(float value);
  void SoundSliderMove(float value);
  // Stores the quality; the level itself is applied by the game modes.
  void SetQuality(int qualityNbr);
  void MobileTouchControl();
  void MobileSteeringControl();

 private:
  void initializeSetting();
};

}  // namespace game
