#pragma once
// The main menu's two social buttons: a visit to the video channel or the photo account,
// followed by the application's return to the foreground, pays 2000 cash once and hides
// the button for good. Without internet a tap shows the no-internet panel instead.

#include "engine/core/Handle.h"
#include "engine/scene/SceneBehaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Widgets.h"

#include <string_view>

namespace game {

class MainMenuManager;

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
  // Opens a link whose visit is paid at the next focus gain; without internet, the panel.
  void OpenRewardedLink(std::string_view link, bool& pending);
  void PayVisit(MainMenuManager& manager, bool& pending, std::string_view paid_key);

  // Visits waiting for their reward; in memory only.
  bool isYoutubeSub = false;
  bool isInstaFollow = false;
};

}  // namespace game
