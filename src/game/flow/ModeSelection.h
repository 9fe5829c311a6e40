#pragma once
// The mode-selection screen: cash display, its music (the AudioSource on this behaviour's
// own object) and the three ways out (open world, long drive, back to the menu), each
// through the loading panel, the medium rectangle and an interstitial.

#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/routine/TimedRoutine.h"
#include "engine/scene/SceneBehaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Widgets.h"

#include <string>

namespace game {

class ModeSelection : public engine::SceneBehaviour {
 public:
  // Set by the scene.
  engine::Handle<engine::Text> cashText;
  engine::Handle<engine::SceneObject> loading;

  // The screen's music: the audio source on this behaviour's own object, or nullptr.
  engine::AudioSource* MusicSource() const;

  void Start() override;

  void CashUpdate();
  void Play();
  void LongDrivePlay();
  void Home();
  // Rectangle at once, interstitial at 3 s, rectangle hidden and the scene loaded at 7 s.
  engine::TimedRoutine LoadScene(std::string sceneName);

  const engine::MethodTable& ExposedMethods() const override;

 private:
  void Leave(std::string sceneName);
};

}  // namespace game
