// The "MainMenu" scene: the menu manager with its music, the social-link controller, and
// the canvas with the cash text, the colour-cycling title, the buttons, the settings panel,
// the no-internet panel, the quit dialog and the loading panel (last, so it covers all). The
// full-screen panels take the touches meant for what lies beneath them.
#include "game/flow/Links.h"
#include "game/flow/MainMenuManager.h"
#include "game/flow/StateChangeController.h"
#include "scenes/AdsKit.h"
#include "scenes/LoadingPanel.h"
#include "scenes/SceneBuilders.h"
#include "scenes/SceneKit.h"
#include "scenes/SettingsPanel.h"

#include <string>

namespace scenes {

void BuildMainMenu(engine::Scene& scene) {
  engine::SceneObject& managerObject = scene.CreateObject("MainMenuManager");
  game::MainMenuManager& manager = managerObject.AddComponent<game::MainMenuManager>();
  managerObject.AddComponent<engine::AudioSource>(engine::AudioClip{"menu_music", 95.0}, true, true);
  engine::AudioSource& rewardSound = MakeAudio(managerObject, "RewardSound", "reward_coins", 1.5);
  manager.getRewardSound = rewardSound;

  game::StateChangeController& social =
      scene.CreateObject("StateChangeController").AddComponent<game::StateChangeController>();

  engine::SceneObject& canvas = MakeCanvas(scene);
  engine::Image& title = MakeImage(canvas, "Title", engine::Sprite{"game_title"});
  manager.titleImg = title;
  engine::Text& cash = MakeText(canvas, "CashText");
  manager.cashText = cash;

  OnClick(MakeButton(canvas, "PlayButton", "PLAY"), manager, &game::MainMenuManager::Play);
  OnClick(MakeButton(canvas, "QuitButton", "QUIT"), manager, &game::MainMenuManager::QuitBtnClick);
  OnClick(MakeButton(canvas, "RateUsButton", "RATE US"), manager, &game::MainMenuManager::RateUs);
  OnClick(MakeButton(canvas, "MoreGamesButton", "MORE GAMES"), manager, &game::MainMenuManager::MoreGames);
  OnClick(MakeButton(canvas, "PrivacyPolicyButton", "PRIVACY POLICY"), manager,
          &game::MainMenuManager::PrivacyPolicy);
  OnClick(MakeButton(canvas, "OurGamesButton", "OUR GAMES"), manager, &game::MainMenuManager::OurGames,
          std::string(game::links::kDeveloperPage));

  engine::Button& youtube = MakeButton(canvas, "YoutubeSubButton", "SUBSCRIBE +2000");
  OnClick(youtube, social, &game::StateChangeController::SubYoutube);
  social.youtubeSubBtn = youtube;
  engine::Button& insta = MakeButton(canvas, "InstaFollowButton", "FOLLOW +2000");
  OnClick(insta, social, &game::StateChangeController::FollowInsta);
  social.instFollowBtn = insta;

  // The settings button and panel come before the dialogs, so that a dialog covers them.
  BuildSettingsPanel(canvas);

  engine::SceneObject& noInternet = MakeFullScreenPanel(canvas, "NoInternetPanel", false);
  MakeText(noInternet, "Message", "No internet connection.");
  OnClickSetActive(MakeButton(noInternet, "CloseButton", "OK"), noInternet, false);
  social.internetNotAvailablePanel = noInternet;

  engine::SceneObject& quit = MakeFullScreenPanel(canvas, "QuitPanel", false);
  MakeText(quit, "Message", "Do you want to quit?");
  OnClick(MakeButton(quit, "YesButton", "YES"), manager, &game::MainMenuManager::QuitYes);
  OnClickSetActive(MakeButton(quit, "CancelButton", "NO"), quit, false);
  manager.quitPanel = quit;

  manager.loading = BuildLoadingPanel(canvas);
  AddAdsObjects(scene);
}

}  // namespace scenes
