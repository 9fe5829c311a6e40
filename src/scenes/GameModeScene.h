#pragma once
// The parts the two game scenes ("OpenWorld", "DesertDrive") share, wired to their game-mode
// manager: the manager's sounds and radio, the on-foot player, the two cameras, and the
// canvas with the HUD and the win, lose, wasted, objective and pause panels. Each scene adds
// what is its own, then the pause panel and last the loading panel: whatever the game opens
// while it is paused (the objective at the end of a cut-scene, a shop or ads panel) stays
// under the pause panel, whose buttons always take their touches, and the way out covers
// everything.

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/modes/GameModeManager.h"
#include "platform/vehicle/FollowCamera.h"

namespace scenes {

// Under the manager's object: "RewardSound", "TypingSound", "CarRadio" (holding the first of
// the three stations of carMusicsList), and the radio button's two icons.
void BuildManagerSounds(game::GameModeManager& manager);

// "Player", tagged "Player", at `position`: the on-foot character (capsule collider,
// PhysicsBody with rotation frozen, OnFootCharacter, an Animator with seven layers); its child
// 0's child 0 holds the body parts ("Skeleton", then the two body renderers "BodyMesh" and
// "HeadMesh").
engine::SceneObject& BuildPlayer(engine::Scene& scene, game::GameModeManager& manager, const glm::vec3& position);

// "VehicleCamera" (hidden, carries the FollowCamera) and "PlayerCamera" (shown), both
// cameras tagged "MainCamera", so the shown one is the main camera.
platform::FollowCamera& BuildCameras(engine::Scene& scene, game::GameModeManager& manager);

struct HudLayout {
  // The open world's safety-period ad button among the safety buttons.
  bool safety_period_button = true;
  // Whether the safety buttons are shown when the scene loads (the open world shows them
  // in its start steps; the long drive never switches them).
  bool safety_buttons_shown = false;
};

// "Canvas" with, in order: PauseButton, CashBg (CashText), SafetyButtons, TimerBg
// (TimerText), MiniMapBg, MiniMap (MapFrame: MapMask, MapImage), VehicleCanvas
// (CarExitButton, RadioButton), InventoryCanvas (CarEnterButton), WinPanel, LosePanel,
// WastedPanel and ObjectivePanel. Returns the canvas.
engine::SceneObject& BuildGameModeCanvas(engine::Scene& scene, game::GameModeManager& manager, const HudLayout& layout);

// "PausePanel" on the canvas, hidden: RESUME, RESTART, HOME and the ControllerButtons
// (child 0 touch, child 1 steering wheel). The scene builds it after all its other panels
// but the loading panel.
engine::SceneObject& BuildPausePanel(engine::SceneObject& canvas, game::GameModeManager& manager);

}  // namespace scenes
