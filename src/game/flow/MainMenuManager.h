#pragma once
// The main menu: cash display, colour-cycling title, menu music (the AudioSource on this
// behaviour's own object), the play sequence into mode selection, the quit dialog, the
// store and web links, and the cash paid for the social-link visits.

#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/routine/TimedRoutine.h"
#include "engine/scene/SceneBehaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Widgets.h"

#include <string>

namespace game {

class MainMenuManager : public engine::SceneBehaviour {
 public:
  // Set by the scene.
  engine::Handle<engine::Image> titleImg;
  engine::Handle<engine::Text> cashText;
  engine::Handle<engine::SceneObject> loading;
  engine::Handle<engine::SceneObject> quitPanel;
  engine::Handle<engine::AudioSource> getRewardSound;

  // The menu music: the audio source on this behaviour's own object, or nullptr.
  engine::AudioSource* MusicSource() const;

  void Start() override;
  // The title's colour cycle runs only while its object is enabled.
  void OnDisabled() override;

  void CashUpdate();
  void Play();
  // Shows the medium rectangle, waits 7 s, hides it and loads the scene.
  engine::TimedRoutine LoadScene(std::string sceneName);
  // Adds to the saved balance, restarts the reward sound and refreshes the text.
  void CashAdd(int cashQuantity);
  void ShowReactAd();
  void HideReactAd();
  void ShowInterstitialAd();
  void QuitBtnClick();
  void QuitYes();
  void RateUs();
  void MoreGames();
  void PrivacyPolicy();
  void OurGames(std::string link);
  // Forever: a random opaque colour on the title, then 0.1 s.
  engine::TimedRoutine TitleColorChange();

  const engine::MethodTable& ExposedMethods() const override;
};

}  // namespace game
