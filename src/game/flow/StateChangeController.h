#pragma once
// The main menu's two social buttons: a visit to the video channel or the photo account,
// followed by the application's return to the foreground, pays 2000 cash once and hides
// the button for good. Without internet a tap shows the no-internet panel instead.

#include "engine/core/Handle.h"
#include "engine/scene/SceneBehaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Widgets.h"

namespace game {

class StateChangeController : public engine::SceneBehaviour {
 public:
  static constexpr int kVisitReward = 2000;

  // Set by the scene.
  engine::Handle<engine::SceneObject> internetNotAvailablePanel;
  engine::Handle<engine::Button> youtubeSubBtn;
  engine::Handle<engine::Button> instFollowBtn;

  void Start() override;
  void OnFocusChanged(bool has_focus) override;

  void SubYoutube();
  void FollowInsta();

 private:
  void InitializeData();

  // Visits waiting for their reward; in memory only.
  bool isYoutubeSub = false;
  bool isInstaFollow = false;
};

}  // namespace game
