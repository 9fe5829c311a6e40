/*
 * Pays a reward for each of two outside links in two steps: a tap opens the link and marks the
 * visit pending, and a later focus gain pays it. The saved paid flags decide which buttons are
 * shown, so InitializeData runs at the start and again after each payment.
 */
#include "game/flow/StateChangeController.h"

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/FindInScene.h"
#include "game/flow/Links.h"
#include "game/flow/MainMenuManager.h"
#include "game/state/PrefsManager.h"

namespace game {

namespace {
bool Online() {
  return engine::Application::InternetReachability() != engine::ReachabilityStatus::NotReachable;
}
}  // namespace

void StateChangeController::Start() { InitializeData(); }

void StateChangeController::InitializeData() {
  engine::PreferenceStore& store = engine::Preferences();
  // A key that was never written reads as 0, so the button stays visible until the stored value is
  // 1.
  if (engine::Button* button = youtubeSubBtn.Get()) button->Owner().SetActive(store.GetInt(keys::kYoutubeSub, 0) != 1);
  if (engine::Button* button = instFollowBtn.Get()) button->Owner().SetActive(store.GetInt(keys::kInstaFollow, 0) != 1);
}

void StateChangeController::SubYoutube() { OpenRewardedLink(links::kVideoChannel, isYoutubeSub); }

void StateChangeController::FollowInsta() { OpenRewardedLink(links::kPhotoAccount, isInstaFollow); }

void StateChangeController::OpenRewardedLink(std::string_view link, bool& pending) {
  if (!Online()) {
    if (engine::SceneObject* panel = internetNotAvailablePanel.Get()) panel->SetActive(true);
    return;
  }
  engine::Application::OpenUrl(link);
  // Refers to the member the caller chose, which ties the later payment to this link; the offline
  // path returns before reaching it.
  pending = true;
}

void StateChangeController::OnFocusChanged(bool has_focus) {
  // Losing focus, or returning with no visit pending, ends here.
  if (!has_focus || (!isYoutubeSub && !isInstaFollow)) return;
  // Without the menu's manager nothing can be paid; the visits stay pending.
  MainMenuManager* manager = engine::FindInScene::First<MainMenuManager>();
  if (!manager) return;
  // Both visits can be pending at once; a single focus gain then pays 2 × 2000 = 4000.
  PayVisit(*manager, isYoutubeSub, keys::kYoutubeSub);
  PayVisit(*manager, isInstaFollow, keys::kInstaFollow);
}

void StateChangeController::PayVisit(MainMenuManager& manager, bool& pending, std::string_view paid_key) {
  if (!pending) return;
  {
    // The cash and the paid flag are saved together: a crash between them would pay again.
    engine::PreferenceStore::Batch batch(engine::Preferences());
    manager.CashAdd(kVisitReward);
    engine::Preferences().SetInt(paid_key, 1);
  }
  InitializeData();  // hides the button of the visit just paid
  // Cleared so that the next focus gain does not pay the same visit again.
  pending = false;
}

}  // namespace game
