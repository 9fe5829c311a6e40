#pragma once
// The long drive's game-mode manager (scene "DesertDrive"): the shared manager with the
// long drive's activities, its car, its info panel and the medium rectangle around the pause
// and the blast.
// Other behaviours reach it through Instance, through FindInScene or by the named messages
// "CashUpdate" and "PlayerCarBlast".
//
// Choices where the scene data does not fit:
// - a saved "LongDrivePref" outside the activities shows the nearest one (the last, or the
//   first for a negative value) and logs a warning; with no activities nothing is shown;
// - SetRandomCarAndPlayerPosition with no spot under carPositions moves nothing and logs a
//   warning.
// Reward 1 pays through the open world's ScoreCounter, whose refresh goes through
// GMOpenWorld::Instance: in the long drive it refreshes no display.

#include "engine/core/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/modes/GameModeManager.h"

#include <string>

namespace game {

class GMLongDrive : public GameModeManager {
 public:
  // Set by the scene. In the editor, infoPanel sits after objectivePanel and playerCar after
  // player; carPositions and activities come last.
  engine::Handle<engine::SceneObject> infoPanel;
  engine::Handle<engine::SceneObject> playerCar;
  engine::Handle<engine::SceneObject> carPositions;  // children: start spots for car and player
  engine::Handle<engine::SceneObject> activities;    // children: the activities, in progress order

  // The manager of the loaded long drive; tests false while none is loaded.
  static engine::Handle<GMLongDrive> Instance;

  void OnCreated() override;

  // The medium rectangle, behind the ads guard.
  void ShowReactAd();
  void HideReactAd();

  // Advances the saved progress when `lvlNbr` is the current activity; the next activity
  // shows when the scene next starts.
  void LevelComplete(int lvlNbr);
  // Shows the activity that the saved progress selects (no other is hidden).
  void InitializeLevel();
  void PlayerOn();
  void PlayerOff();
  // The car takes the spot's world position and rotation, then its local scale.
  void SetCarPositionAndRotation(const engine::Transform& carPosition);
  // A random spot for the car, and the player 4 along world x from it.
  void SetRandomCarAndPlayerPosition();

  // The info panel: shown at once with its button locked, the text typed in as the
  // objective is; a new text stops the typing of the previous one.
  void ShowInfo(std::string _dialouge);
  void CloseInfoPanel();
  engine::TimedRoutine loadInfoLetter(std::string sentence);

  const engine::MethodTable& ExposedMethods() const override;

 private:
  std::string RestartSceneName() const override;
  void BeforeStartSteps() override;
  void StartStepsModeButtons() override;
  void BeforePauseSteps() override;
  void AfterTimeRestored() override;
  void NextLevelSteps() override;
  void WinPanelSteps() override;
  void BlastStarted() override;
  void BlastPanelShown() override;
};

}  // namespace game
