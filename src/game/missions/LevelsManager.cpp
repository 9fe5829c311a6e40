/*
 * Runs a stunt mission from the start request to the walk back on foot. StartLevelStunt clears
 * what an earlier level left behind, then a timed routine plays the cut-scene and hands over the
 * car, and EndMissionAt decides whether a touched zone counts. These steps find their objects
 * through levelNbr, so CurrentLevelTrigger has to run before StartLevelStunt, and a change of
 * number during a run sends the remaining steps to another level's objects. Completion is kept in
 * the preferences, which Start reads back to hide finished triggers.
 */
#include "game/missions/LevelsManager.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Renderer.h"
#include "engine/scene/FindInScene.h"
#include "game/missions/LevelTimer.h"
#include "game/missions/MissionScene.h"
#include "game/modes/GMOpenWorld.h"
#include "game/scene/SceneHelpers.h"
#include "game/state/PrefsManager.h"
#include "game/vehicle/CarPlacement.h"
#include "platform/minimap/MinimapMarker.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

namespace {

// The player's two body renderers: children 1 and 2 of its child 0's child 0.
constexpr int kBodyRendererChildren[] = {1, 2};

// Undoes the constraints that FreezeAndStopEngine puts on a car when a mission ends; a car still
// holding them could not move in the next run. A null car or one without a body is accepted and
// left alone.
void ReleaseConstraints(platform::VehicleController* car) {
  engine::PhysicsBody* body = car ? car->Body() : nullptr;
  if (body) body->SetConstraints(engine::BodyConstraints::None);
}

void ShowPlayerBody(engine::SceneObject& player) {
  engine::SceneObject* parts = OptionalChild(OptionalChild(&player, 0), 0);
  for (int index : kBodyRendererChildren) {
    engine::SceneObject* part = OptionalChild(parts, index);
    if (auto* renderer = part ? part->GetComponent<engine::Renderer>() : nullptr) renderer->SetEnabled(true);
  }
  if (auto* capsule = player.GetComponent<engine::CapsuleCollider>()) capsule->SetEnabled(true);
  if (auto* body = player.GetComponent<engine::PhysicsBody>()) {
    // Physics moves the body again from here. It ends with rotation frozen, so that contacts can
    // push the player but not tip the body over.
    body->SetKinematic(false);
    body->SetConstraints(engine::BodyConstraints::None);
    body->SetConstraints(engine::BodyConstraints::FreezeRotation);
  }
}

}  // namespace

void LevelsManager::Start() { CheckLevelCompleted(); }

void LevelsManager::CheckLevelCompleted() {
  for (int level = 0; level < keys::kLevels; ++level) {
    // Only a saved value of exactly 1 counts as completed; any other value leaves the trigger as
    // the scene has it.
    if (engine::Preferences().GetInt(keys::LevelComplete(level)) != 1) continue;
    SetShown(IndexedChild(lvlTriggers, level, "a level's trigger"), false);
  }
}

// The flag is written for whatever levelNbr holds now, so this has to run before the next trigger
// makes another level current. Nothing is hidden here; CheckLevelCompleted does that from the
// saved value.
void LevelsManager::SaveLevelComplete() { engine::Preferences().SetInt(keys::LevelComplete(levelNbr), 1); }

void LevelsManager::CurrentLevelTrigger(int lvlNbr) {
  // With ten levels, 9 is accepted while 10 and -1 are refused. A start that follows a refused
  // number runs the level that was current before.
  if (lvlNbr < 0 || lvlNbr >= keys::kLevels) {
    engine::Log::Warning("There is no level {} (levels are 0 to {}): the current level stays {}", lvlNbr,
                         keys::kLevels - 1, levelNbr);
    return;
  }
  levelNbr = lvlNbr;
}

// The saved number is read afresh on each call and used directly as a child index: a saved 2 gives
// the third child of Cars.
engine::SceneObject* LevelsManager::SelectedCar() const {
  return IndexedChild(Cars, PrefsManager::CarSelectedPref(), "the selected car");
}

engine::SceneObject* LevelsManager::LevelElement(const std::vector<engine::Handle<engine::SceneObject>>& list,
                                                 const char* what) const {
  // The sign is tested before the cast to size_t, which would turn -1 into a huge index. An empty
  // list fails for level 0 too, as 0 < 0 is false, and an element whose handle no longer resolves
  // ends in the same warning as a missing one.
  if (levelNbr >= 0 && levelNbr < static_cast<int>(list.size())) {
    if (engine::SceneObject* element = list[static_cast<size_t>(levelNbr)].Get()) return element;
  }
  engine::Log::Warning("Level {} has no {}: step skipped", levelNbr, what);
  return nullptr;
}

void LevelsManager::StartLevelStunt() {
  // Has to come before StartRoutine below, because it stops the routine by the same name. Clearing
  // missionOver_ then lets EndMissionAt accept one zone for the new level.
  EndRunningMission();
  missionOver_ = false;
  engine::GameTime::SetScale(1.0f);
  // The driver goes with the car into the level: no way out of it from here (the cut-scene
  // takes the in-car HUD away 0.1 s later, and the run keeps the exit hidden).
  if (GMOpenWorld* manager = OpenWorld()) {
    SetShown(manager->carExitBtn, false);
    manager->ShowInterstitialAd();
  }
  StartRoutine(startStuntLevel(), "startStuntLevel");
}

void LevelsManager::EndRunningMission() {
  // Stopped first: a routine still waiting in its cut-scene would otherwise wake later, move the
  // car and start the timer in the middle of the new level.
  StopRoutine("startStuntLevel");
  // Every child is hidden, not just the one at levelNbr, because the trigger has usually made the
  // new level current by now and the number no longer tells which level was running.
  for (const engine::Handle<engine::SceneObject>& root : {stunts, cutScenes}) {
    if (engine::SceneObject* parent = root.Get()) {
      for (int i = 0; i < parent->ChildCount(); ++i) parent->Child(i)->SetActive(false);
    }
  }
  for (const engine::Handle<engine::SceneObject>& particles : levelParticles) SetShown(particles, false);
  if (LevelTimer* timer = engine::FindInScene::First<LevelTimer>()) timer->EndMission();
  if (GMOpenWorld* manager = OpenWorld()) SetShown(manager->timerBg, false);
}

bool LevelsManager::EndMissionAt(const engine::SceneObject& zone) {
  if (missionOver_) return false;
  // The set-up is looked up by the current level and must be visible, so a zone cannot end a
  // mission before startStuntLevel has shown it or after StuntOff has hidden it.
  engine::SceneObject* stunt = OptionalChild(stunts.Get(), levelNbr);
  if (!stunt || !stunt->ActiveInHierarchy()) return false;
  // Climbs from the zone through its parents, so a zone may sit at any depth in the set-up. With
  // levelNbr 3, a zone under child 3 of stunts reaches it and returns true; one under child 2
  // climbs past the root to null and returns false.
  for (const engine::SceneObject* o = &zone; o; o = o->Parent()) {
    if (o == stunt) {
      missionOver_ = true;
      return true;
    }
  }
  return false;
}

// Works in two halves: the cut-scene is set up after 0.1 s, and the run begins 10 s after that,
// about 10.1 s from the start. Objects are looked up again after the second wait, since the scene
// may have changed meanwhile.
engine::TimedRoutine LevelsManager::startStuntLevel() {
  co_await engine::RoutineWait::Seconds(kStuntStartSeconds);
  // Cut-scene: the HUD and the car away, the level's set-up and cut-scene shown.
  GMOpenWorld* manager = OpenWorld();
  if (manager) {
    SetShown(manager->vehicleCamera, false);
    SetShown(manager->safetyBtns, false);
    SetShown(manager->vehicleCanvas, false);
    manager->CarMusicOff();
  }
  SetShown(SelectedCar(), false);
  SetShown(IndexedChild(stunts, levelNbr, "a level's stunt set-up"), true);
  SetShown(IndexedChild(cutScenes, levelNbr, "a level's cut-scene"), true);
  if (manager) {
    SetShown(manager->pauseButton, true);
    SetShown(manager->cashBg, true);
  }
  // The timer is only prepared here; AfterTimeLineEventCall at the end of the routine tells it
  // that the cut-scene is over.
  if (LevelTimer* timer = engine::FindInScene::First<LevelTimer>()) timer->PrepareLevel();
  if (engine::SceneObject* cutScene = IndexedChild(cutScenes, levelNbr, "a level's cut-scene")) {
    // The holder's children are indexed by the same saved number as Cars, so both must keep the
    // same order: a saved 2 shows child 2 here and drives child 2 of Cars later.
    engine::Handle<engine::SceneObject> holder(OptionalChild(OptionalChild(OptionalChild(cutScene, 0), 0), 0));
    SetShown(IndexedChild(holder, PrefsManager::CarSelectedPref(), "the cut-scene's copy of the selected car"), true);
  }
  if (engine::SceneObject* trigger = IndexedChild(lvlTriggers, levelNbr, "a level's trigger")) {
    if (auto* marker = trigger->GetComponent<platform::MinimapMarker>()) marker->Hide();
    trigger->SetActive(false);
  }

  co_await engine::RoutineWait::Seconds(kCutSceneSeconds);
  // The run: the selected car at the start pose, the engine of the car being driven running.
  manager = OpenWorld();
  if (manager) {
    SetShown(manager->carExitBtn, false);
    SetShown(manager->carEnterBtn, false);
  }
  SetShown(IndexedChild(cutScenes, levelNbr, "a level's cut-scene"), false);
  // The car is kept hidden while it is moved, so the jump to the start pose is not seen. If the
  // level has no start pose, the car is still shown below, where it stood.
  SetShown(SelectedCar(), false);
  // A car frozen at the end of an earlier mission must be freed before the run. This acts on the
  // car being driven, while the placing below acts on the selected one.
  ReleaseConstraints(DrivenCar());
  if (engine::SceneObject* car = SelectedCar()) {
    if (engine::SceneObject* start = LevelElement(carPositions, "start pose")) {
      PlaceCarAtRest(*car, start->GetTransform());
    }
  }
  SetShown(SelectedCar(), true);
  if (platform::VehicleController* driven = DrivenCar()) driven->StartEngine();
  if (manager) SetShown(manager->vehicleCamera, true);
  if (LevelTimer* timer = engine::FindInScene::First<LevelTimer>()) timer->AfterTimeLineEventCall();
}

void LevelsManager::RewardSafetyChance() { SetSafetyWall(); }

void LevelsManager::SetSafetyInteractable(bool interactable) {
  if (engine::Button* button = safetyAdsBtn.Get()) button->SetInteractable(interactable);
}

// Disarms the danger points by taking away the "BlastPoint" tag that WinLoseManager tests on
// contact. The button is disabled first so that it cannot start a second period, whose routine
// would overlap with this one; DirectionTimers enables it again after 59 s.
void LevelsManager::SetSafetyWall() {
  SetSafetyInteractable(false);
  if (engine::SceneObject* points = dangerousPoints.Get()) {
    for (int i = 0; i < points->ChildCount(); ++i) {
      points->Child(i)->SetTag("Untagged");
      if (platform::VehicleController* car = DrivenCar()) SetShown(OptionalChild(&car->Owner(), kShieldChild), true);
    }
  }
  StartRoutine(DirectionTimers(), "DirectionTimers");
}

engine::TimedRoutine LevelsManager::DirectionTimers() {
  co_await engine::RoutineWait::Seconds(kSafetySeconds);
  if (engine::SceneObject* points = dangerousPoints.Get()) {
    for (int i = 0; i < points->ChildCount(); ++i) {
      // Each direct child receives this tag whatever it had before the safety period, so only
      // danger points belong under dangerousPoints.
      points->Child(i)->SetTag("BlastPoint");
      if (platform::VehicleController* car = DrivenCar()) SetShown(OptionalChild(&car->Owner(), kShieldChild), false);
    }
  }
  SetSafetyInteractable(true);
}

// Needs levelNbr to be still the level just won, since its trigger gives the place for both car
// and player. The trigger is hidden by then, but its transform can still be read.
void LevelsManager::SetNextLvlPlayerPosition() {
  GMOpenWorld* manager = OpenWorld();
  engine::SceneObject* player = manager ? manager->player.Get() : nullptr;
  engine::SceneObject* trigger = IndexedChild(lvlTriggers, levelNbr, "a level's trigger");
  platform::VehicleController* driven = DrivenCar();

  if (player) {
    player->SetActive(true);
    // Detached before the car is moved, so that a player parented to it is not carried along.
    player->SetParent(nullptr, true);
  }
  if (engine::SceneObject* car = SelectedCar(); car && trigger) PlaceCarAtRest(*car, trigger->GetTransform());
  if (driven) {
    ReleaseConstraints(driven);
    SetShown(OptionalChild(&driven->Owner(), 0), true);
  }
  if (manager && trigger) manager->SetPlayerPositionAndRotation(trigger->GetTransform());
  // glm takes w first, so this is the identity rotation. It replaces the rotation just taken from
  // the trigger and leaves the position alone.
  if (player) player->GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (driven) driven->SetEnabled(false);
  if (manager) {
    SetShown(manager->carExitBtn, false);
    SetShown(manager->vehicleCanvas, false);
    if (engine::CanvasGroup* onFoot = manager->inventoryCanvas.Get()) onFoot->SetAlpha(1.0f);
    SetShown(manager->vehicleCamera, false);
    SetShown(manager->playerCamera, true);
    if (engine::CanvasGroup* onFoot = manager->inventoryCanvas.Get()) onFoot->SetBlocksInput(true);
  }
  if (driven) {
    if (auto* marker = driven->Owner().GetComponent<platform::MinimapMarker>()) marker->SetActive(true);
  }
  if (player) ShowPlayerBody(*player);
  if (manager) {
    manager->MiniMapOn();
    SetShown(manager->safetyBtns, true);
    engine::SceneObject* mapImage = OptionalChild(OptionalChild(manager->miniMap.Get(), 0), 1);
    if (auto* image = mapImage ? mapImage->GetComponent<engine::Image>() : nullptr) image->SetEnabled(true);
    SetShown(manager->pauseButton, true);
    SetShown(manager->cashBg, true);
  }
}

// Hiding the set-up also makes EndMissionAt refuse its zones, as it asks for a visible one.
void LevelsManager::StuntOff() { SetShown(IndexedChild(stunts, levelNbr, "a level's stunt set-up"), false); }

// The win turns these on; they stay until LevelParticleOff or the next level start hides them.
void LevelsManager::LevelParticleOn() { SetShown(LevelElement(levelParticles, "finish particles"), true); }

void LevelsManager::LevelParticleOff() { SetShown(LevelElement(levelParticles, "finish particles"), false); }

// The table is built on the first call and shared by all instances, which works because it holds
// member pointers and no object.
const engine::MethodTable& LevelsManager::ExposedMethods() const {
  static const engine::MethodTable table =
      engine::MethodTable(&SceneBehaviour::BaseMethods())
          .Method("CheckLevelCompleted", &LevelsManager::CheckLevelCompleted)
          .Method("SaveLevelComplete", &LevelsManager::SaveLevelComplete)
          .Method("CurrentLevelTrigger", &LevelsManager::CurrentLevelTrigger)
          .Method("StartLevelStunt", &LevelsManager::StartLevelStunt)
          .Method("RewardSafetyChance", &LevelsManager::RewardSafetyChance)
          .Method("SetSafetyWall", &LevelsManager::SetSafetyWall)
          .Method("SetNextLvlPlayerPosition", &LevelsManager::SetNextLvlPlayerPosition)
          .Method("StuntOff", &LevelsManager::StuntOff)
          .Method("LevelParticleOn", &LevelsManager::LevelParticleOn)
          .Method("LevelParticleOff", &LevelsManager::LevelParticleOff)
          .Routine("startStuntLevel", &LevelsManager::startStuntLevel)
          .Routine("DirectionTimers", &LevelsManager::DirectionTimers);
  return table;
}

}  // namespace game
