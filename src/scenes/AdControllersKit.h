#pragma once
// The ad controllers of a scene, as the editor lays them out.
//
// Every scene carries the persistent interstitial and banner controllers, each a root of its
// own ("AdmobInterstitialAd", tagged so, and "BannerAd"): whichever scene opens first keeps
// them for the run, and the copies later scenes bring destroy themselves. The game scenes
// also carry their own rewarded controller ("AdmobRewardedAd") with the ads-not-available
// panel; their rewarded buttons first choose the reward (SetRewardNbr) and then show the ad,
// and the reward pays through the manager's RewardedAdSucess.

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/modes/GameModeManager.h"

#include <string_view>

namespace scenes {

// The unit ids set in the editor, used when the remote configuration has none.
namespace fallback_units {
inline constexpr std::string_view kInterstitial = "editor-unit/android/interstitial";
inline constexpr std::string_view kRewarded = "editor-unit/android/rewarded";
inline constexpr std::string_view kBanner1 = "editor-unit/android/banner";
inline constexpr std::string_view kBanner2 = "editor-unit/android/banner-2";
inline constexpr std::string_view kBannerMedium = "editor-unit/android/banner-medium";
}  // namespace fallback_units

void AddPersistentAdControllers(engine::Scene& scene);

// The game scene's "AdsNotAvailablePanel" (a full-screen panel with its message and close
// button), to be built before the loading panel so that the loading panel covers it.
engine::SceneObject& BuildAdsNotAvailablePanel(engine::SceneObject& canvas);

// The rewarded controller with its panel, wired to the rewarded buttons of the game-mode
// canvas (the safety-period button when there is one, the +500 button, the win panel's
// double-cash button) and to the manager's reward.
void AddGameModeRewardedAd(engine::Scene& scene, engine::SceneObject& canvas, engine::SceneObject& panel,
                           game::GameModeManager& manager);

}  // namespace scenes
