/*
 * Turns the trigger contacts of its owner into mission outcomes, chosen by the tag of the zone
 * touched. Win and lose zones must first be accepted by LevelsManager, while water and blast
 * points act with or without a running mission. Each outcome stops the driven car and then hands
 * over to the open-world manager for what follows.
 */
#include "game/missions/WinLoseManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/FindInScene.h"
#include "engine/scene/SceneObject.h"
#include "game/missions/LevelTimer.h"
#include "game/missions/LevelsManager.h"
#include "game/missions/MissionScene.h"
#include "game/modes/GMOpenWorld.h"

namespace game {

namespace {

// A car's blast effect and a blast point's explosion.
constexpr int kCarBlastChild = 4;
constexpr int kPointExplosionChild = 0;

void HidePauseAndCash(GMOpenWorld* manager) {
  if (!manager) return;
  if (engine::Button* pause = manager->pauseButton.Get()) pause->Owner().SetActive(false);
  SetShown(manager->cashBg, false);
}

// What the win, the failure and the explosion begin with.
void StopSteps(GMOpenWorld* manager) {
  HidePauseAndCash(manager);
  FreezeAndStopEngine(DrivenCar());
}

void PauseCountdown() {
  if (LevelTimer* timer = engine::FindInScene::First<LevelTimer>()) timer->PauseT();
}

// A scene without missions lets every zone end the run.
bool EndsTheMission(const engine::SceneObject& zone) {
  // EndMissionAt also records the end of the mission, so asking twice about the same zone gives
  // true and then false.
  LevelsManager* levels = engine::FindInScene::First<LevelsManager>();
  return !levels || levels->EndMissionAt(zone);
}

void PlayZoneSound(engine::SceneObject& zone) {
  if (auto* sound = zone.GetComponent<engine::AudioSource>()) sound->Play();
}

}  // namespace

void WinLoseManager::OnTriggerEnter(const engine::TriggerContact& contact) {
  engine::SceneObject& zone = contact.otherObject;
  // The tag is tested first because EndsTheMission changes state: asked about a zone with another
  // tag, it could use up the mission's single ending.
  if (zone.CompareTag("WinTrigger") && EndsTheMission(zone)) Win();
  if (zone.CompareTag("LoseTrigger") && EndsTheMission(zone)) Lose();
  if (zone.CompareTag("Water")) Drown(zone);
  if (zone.CompareTag("BlastPoint")) Blast(zone);
}

void WinLoseManager::Win() {
  GMOpenWorld* manager = OpenWorld();
  StopSteps(manager);
  PauseCountdown();
  if (manager) {
    manager->CarMusicOff();
    SetShown(manager->vehicleCanvas, false);
  }
  // The set-up stays visible after a win, unlike after a loss; only the finish particles are
  // added.
  if (LevelsManager* levels = engine::FindInScene::First<LevelsManager>()) levels->LevelParticleOn();
  if (manager) manager->ActivityCompleted(kWinPanelSeconds);
}

void WinLoseManager::Lose() {
  GMOpenWorld* manager = OpenWorld();
  StopSteps(manager);
  PauseCountdown();
  if (manager) {
    manager->CarMusicOff();
    manager->ActivityFailed();
  }
  // Hides the failed level's set-up, zones included, so none of them can be touched afterwards.
  if (LevelsManager* levels = engine::FindInScene::First<LevelsManager>()) levels->StuntOff();
}

void WinLoseManager::Drown(engine::SceneObject& water) {
  GMOpenWorld* manager = OpenWorld();
  HidePauseAndCash(manager);
  PlayZoneSound(water);
  FreezeAndStopEngine(DrivenCar());
  // The sound needs no manager and has already played; the remaining steps all go through it.
  if (!manager) return;
  manager->CarMusicOff();
  manager->PlayerWasted();
  manager->MiniMapOff();
}

// Reached only while the point carries the "BlastPoint" tag, which LevelsManager removes for the
// safety period. The effects are children 4 of the car and 0 of the point, so reordering those
// children would show the wrong object.
void WinLoseManager::Blast(engine::SceneObject& point) {
  GMOpenWorld* manager = OpenWorld();
  StopSteps(manager);
  if (platform::VehicleController* car = DrivenCar()) SetShown(OptionalChild(&car->Owner(), kCarBlastChild), true);
  SetShown(OptionalChild(&point, kPointExplosionChild), true);
  if (!manager) return;
  manager->CarMusicOff();
  SetShown(manager->vehicleCanvas, false);
  manager->PlayerCarBlast();
  manager->MiniMapOff();
}

}  // namespace game
