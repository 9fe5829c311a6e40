#pragma once
// The open world's stunt missions, levels 0 to 9: the current level, its start (the car's
// exit button hidden, as the driver goes along with the car, an interstitial, then the
// cut-scene for 10 s, then the selected car at the level's start pose with the engine
// running), its completion (saved, and its trigger zone hidden at the next
// start of the scene), the rewarded safety period in which the danger points are harmless,
// and the way back on foot beside the level's trigger zone after a win.
//
// Two cars appear in its steps: the selected car (child "CarSelected" of Cars) and the car
// being driven (the followed car); they are the same when the player drove into the trigger
// in a car of Cars. Steps that need the car being driven are skipped while none is followed.
// A level number or a saved car number that the scene has no object for skips its step with
// a warning.
//
// Choice: one mission runs at a time, and it ends once. Starting a level ends any mission
// still running: an earlier level start stops, every stunt set-up, cut-scene and finish is
// hidden (so the zones of a level left unfinished no longer react) and the countdown stops
// until the new cut-scene has ended. Only a zone of the running level's set-up ends the
// mission (EndMissionAt), and only once, so a finish pays for the level that was driven and
// never twice.

#include "engine/core/Handle.h"
#include "engine/routine/TimedRoutine.h"
#include "engine/scene/SceneBehaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Widgets.h"

#include <vector>

namespace game {

class LevelsManager : public engine::SceneBehaviour {
 public:
  static constexpr double kStuntStartSeconds = 0.1;
  static constexpr double kCutSceneSeconds = 10.0;
  static constexpr double kSafetySeconds = 59.0;
  // Child indices the steps rely on: a car's shield, the cut-scene's car holder (0/0/0).
  static constexpr int kShieldChild = 3;

  // Set by the scene.
  engine::Handle<engine::SceneObject> stunts;       // child i: the stunt set-up of level i
  engine::Handle<engine::SceneObject> cutScenes;    // child i: the cut-scene of level i
  engine::Handle<engine::SceneObject> Cars;         // child c: open-world car c
  engine::Handle<engine::SceneObject> lvlTriggers;  // child i: level i's trigger, with a minimap marker
  std::vector<engine::Handle<engine::SceneObject>> carPositions;    // element i: level i's start pose
  std::vector<engine::Handle<engine::SceneObject>> levelParticles;  // element i: level i's finish particles
  engine::Handle<engine::Button> safetyAdsBtn;
  engine::Handle<engine::SceneObject> dangerousPoints;  // direct children: the "BlastPoint" zones

  void Start() override;

  // Hides the trigger of every level 0 to 9 whose saved flag is 1.
  void CheckLevelCompleted();
  void SaveLevelComplete();
  // The current level; a number outside 0 to 9 is refused with a warning.
  void CurrentLevelTrigger(int lvlNbr);
  int LevelNumber() const { return levelNbr; }

  void StartLevelStunt();
  // True once per level start, for a zone (a win or lose zone) of the running level's shown
  // set-up: the mission ends there. False for any other zone, or once the mission has ended.
  bool EndMissionAt(const engine::SceneObject& zone);
  void RewardSafetyChance();
  void SetSafetyWall();
  void SetNextLvlPlayerPosition();
  void StuntOff();
  void LevelParticleOn();
  void LevelParticleOff();

  engine::TimedRoutine startStuntLevel();
  engine::TimedRoutine DirectionTimers();

  const engine::MethodTable& ExposedMethods() const override;

 private:
  // The selected car (child "CarSelected" of Cars), or nullptr with a warning.
  engine::SceneObject* SelectedCar() const;
  engine::SceneObject* LevelElement(const std::vector<engine::Handle<engine::SceneObject>>& list,
                                    const char* what) const;
  void SetSafetyInteractable(bool interactable);
  // What StartLevelStunt does first.
  void EndRunningMission();

  int levelNbr = 0;
  bool missionOver_ = false;  // the running level's win or lose zone has been met
};

}  // namespace game
