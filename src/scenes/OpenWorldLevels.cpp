/*
 * Adds the missions to an open world whose cars, player and canvas are already built, and stops
 * with an exception if one of the objects it needs is absent. Each level gets its own stunt,
 * cut-scene, trigger zone, start pose, finish effect and blast point, placed relative to
 * layout::LevelStart and tied together only by the level's index. A trigger zone plays the start
 * sound and calls LevelsManager; when the cut-scene is over, the LevelTimer event makes the
 * game-mode manager open and type the objective.
 */
#include "scenes/OpenWorldLevels.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/missions/LevelTimer.h"
#include "game/missions/LevelsManager.h"
#include "game/missions/PlayerDiedManager.h"
#include "game/missions/ScoreCounter.h"
#include "game/missions/TriggerEnterEvent.h"
#include "game/missions/WinLoseManager.h"
#include "platform/minimap/MinimapMarker.h"
#include "scenes/SceneKit.h"
#include "scenes/WorldKit.h"
#include "scenes/WorldLayout.h"

#include <stdexcept>
#include <string>

namespace scenes {

namespace {

using game::GameModeManager;
using game::LevelsManager;

// One time limit for every level.
constexpr float kTimeLimitSeconds = 60.0f;
constexpr const char* kObjective = "Drive the stunt course to the finish before the time runs out.";
// The levels whose trigger waits for the action button; the others start on entry.
constexpr int kActionModeLevel = 7;

// Turns a null lookup into a std::logic_error while the scene is being built, with a message such
// as "the open world has no Cars", instead of a null dereference later on.
engine::SceneObject& Required(engine::SceneObject* object, const char* what) {
  if (!object) throw std::logic_error(std::string("the open world has no ") + what);
  return *object;
}

// Level i's stunt set-up: a ramp to look at and the three zones that end the run.
void BuildStunt(engine::SceneObject& stunts, int level) {
  engine::SceneObject& stunt = stunts.CreateChild("Stunt" + std::to_string(level));
  // The ramp and the three zones are children of this object, so a level's whole set-up is
  // switched by this one flag.
  stunt.SetActive(false);
  const glm::vec3 start = layout::LevelStart(level);
  engine::SceneObject& ramp = stunt.CreateChild("Ramp");
  // The ramp stands 20 units along +z from the level's start: a start at (100, 0, 50) would put it
  // at (100, 0, 70).
  ramp.GetTransform().SetPosition(start + glm::vec3(0.0f, 0.0f, 20.0f));
  ramp.AddComponent<engine::Renderer>(std::vector<engine::Material>{engine::Material("ramp")});
  MakeZone(stunt, "WinZone", start + layout::kLevelFinishOffset, layout::kLevelFinishSize, "WinTrigger");
  MakeZone(stunt, "LoseZone", start + layout::kLevelLoseOffset, layout::kLevelLoseSize, "LoseTrigger");
  MakeWaterZone(stunt, "WaterZone", start + layout::kLevelWaterOffset, layout::kLevelWaterSize);
}

// Level i's cut-scene: child 0/0/0 holds a copy of each of the six cars (all hidden).
void BuildCutScene(engine::SceneObject& cutScenes, int level, int carCount) {
  // The copies follow the order of the children of "Cars", so copy 2 stands for car 2. carCount
  // has to be the real number of cars for the indices to agree.
  engine::SceneObject& cutScene = cutScenes.CreateChild("CutScene" + std::to_string(level));
  cutScene.SetActive(false);
  engine::SceneObject& copies = cutScene.CreateChild("Timeline").CreateChild("Rig").CreateChild("CarCopies");
  for (int car = 0; car < carCount; ++car) {
    engine::SceneObject& copy = copies.CreateChild("CarCopy" + std::to_string(car));
    copy.AddComponent<engine::Renderer>();
    // Each copy is hidden on its own, so activating the cut-scene shows no car until one copy is
    // activated too.
    copy.SetActive(false);
  }
  // Created after Timeline, which must stay child 0 for the path to the copies to hold. The camera
  // sits 8 units to the side of the start, 4 above it and 6 behind it.
  cutScene.CreateChild("CutSceneCamera").GetTransform().SetPosition(layout::LevelStart(level) +
                                                                    glm::vec3(8.0f, 4.0f, -6.0f));
}

// All triggers share the one start sound and the one action button passed in; what differs is the
// zone's place, the level number and the mode.
game::TriggerEnterEvent& BuildTrigger(engine::SceneObject& triggers, int level, LevelsManager& levels,
                                      engine::AudioSource& startSound, engine::Button& actionButton) {
  engine::SceneObject& zone = MakeZone(triggers, "Level" + std::to_string(level) + "Trigger",
                                       layout::LevelZone(level), layout::kLevelZoneSize);
  zone.AddComponent<platform::MinimapMarker>();
  auto& trigger = zone.AddComponent<game::TriggerEnterEvent>();
  // StartLevelStunt is bound below without a level argument, so the number is recorded here and
  // must equal the index used for the level's other objects.
  trigger.LevelTriggerNbr = level;
  // Levels count from 0, so the one that waits for the button is the eighth; level 6 and level 8
  // would both be generic.
  trigger.mode = level == kActionModeLevel ? game::Mode::action : game::Mode::generic;
  trigger.actionBtn = actionButton;
  // The start jingle, then the level start; nothing is bound to the third list.
  trigger.TriggerEvent1.AddSceneListener(engine::Handle<engine::AudioSource>(&startSound), &engine::AudioSource::Play);
  trigger.TriggerEvent2.AddSceneListener(engine::Handle<LevelsManager>(&levels), &LevelsManager::StartLevelStunt);
  return trigger;
}

// Each pass of the loop adds exactly one entry to each of the containers and to the two lists in
// LevelsManager, so index i means the same level in all of them. For level 3 that is Stunt3,
// CutScene3, Level3Trigger, Start3, Finish3 and BlastPoint3. Skipping an entry for one level would
// shift the later ones.
void BuildLevels(engine::Scene& scene, LevelsManager& levels, engine::AudioSource& startSound,
                 engine::Button& actionButton) {
  engine::SceneObject& cars = Required(scene.FindPath("Cars"), "Cars");
  levels.Cars = cars;
  engine::SceneObject& stunts = scene.CreateObject("Stunts");
  engine::SceneObject& cutScenes = scene.CreateObject("CutScenes");
  engine::SceneObject& triggers = scene.CreateObject("LevelTriggers");
  engine::SceneObject& starts = scene.CreateObject("LevelStarts");
  engine::SceneObject& particles = scene.CreateObject("LevelParticles");
  engine::SceneObject& danger = scene.CreateObject("DangerPoints");
  levels.stunts = stunts;
  levels.cutScenes = cutScenes;
  levels.lvlTriggers = triggers;
  levels.dangerousPoints = danger;

  for (int level = 0; level < layout::kLevelCount; ++level) {
    const std::string n = std::to_string(level);
    const glm::vec3 start = layout::LevelStart(level);
    BuildStunt(stunts, level);
    BuildCutScene(cutScenes, level, cars.ChildCount());
    BuildTrigger(triggers, level, levels, startSound, actionButton);

    engine::SceneObject& pose = starts.CreateChild("Start" + n);
    pose.GetTransform().SetPosition(start);
    levels.carPositions.push_back(pose);

    engine::SceneObject& finish = particles.CreateChild("Finish" + n);
    // Uses the same offset as the WinZone in BuildStunt, so the effect appears where the run is
    // won even if the layout changes.
    finish.GetTransform().SetPosition(start + layout::kLevelFinishOffset);
    finish.AddComponent<engine::ParticleSystem>(2.0, true);
    finish.SetActive(false);
    levels.levelParticles.push_back(finish);

    engine::SceneObject& point = MakeZone(danger, "BlastPoint" + n, start + layout::kLevelDangerOffset,
                                          layout::kLevelDangerSize, "BlastPoint");
    point.AddComponent<engine::AudioSource>(engine::AudioClip{"explosion", 2.0});
    // The effect is a child of its own so that it can stay hidden while the blast zone and its
    // sound source remain active.
    engine::SceneObject& explosion = point.CreateChild("Explosion");
    explosion.AddComponent<engine::ParticleSystem>(3.0);
    explosion.SetActive(false);
  }
}

}  // namespace

// Call it after the scene has "Cars" and after the manager's player, timer background, safety
// buttons, vehicle canvas and win panel are set, because each of them goes through Required.
void BuildOpenWorldLevels(engine::Scene& scene, game::GMOpenWorld& manager) {
  engine::SceneObject& missions = scene.CreateObject("Missions");
  auto& levels = missions.AddComponent<LevelsManager>();
  auto& timer = missions.AddComponent<game::LevelTimer>();
  engine::AudioSource& startSound = MakeAudio(missions, "LevelStartSound", "mission_start", 2.0);
  timer.timerSound = MakeAudio(missions, "TimerSound", "timer_warning", 2.0);
  timer.timeValue = kTimeLimitSeconds;
  engine::SceneObject& timerBg = Required(manager.timerBg.Get(), "timer background");
  timer.timerText = Required(timerBg.FindChild("TimerText"), "timer text").GetComponent<engine::Text>();
  // The cut-scene's end opens the objective panel and types the objective.
  const engine::Handle<GameModeManager> owner(&manager);
  timer.afterTimeLineEvent.AddSceneListener(owner, &GameModeManager::ObjectPanelOn);
  timer.afterTimeLineEvent.AddSceneListener(owner, &GameModeManager::ShowObjective, std::string(kObjective));

  engine::SceneObject& safety = Required(manager.safetyBtns.Get(), "safety buttons");
  // Present only if the canvas was built with HudLayout::safety_period_button on; otherwise this
  // throws.
  levels.safetyAdsBtn = Required(safety.FindChild("SafetyButton"), "safety button").GetComponent<engine::Button>();

  // Shown while a car waits in an action-mode trigger zone.
  engine::SceneObject& vehicleCanvas = Required(manager.vehicleCanvas.Get(), "in-car HUD");
  // Must exist before BuildLevels, which hands it to each trigger.
  engine::Button& actionButton = MakeButton(vehicleCanvas, "LevelActionButton", "START MISSION");
  actionButton.Owner().SetActive(false);

  BuildLevels(scene, levels, startSound, actionButton);

  // Has to follow BuildLevels, where levels.Cars is set. Each car gets the component, so a level
  // can be won or lost in whichever one is driven.
  for (int i = 0; i < levels.Cars->ChildCount(); ++i) levels.Cars->Child(i)->AddComponent<game::WinLoseManager>();
  Required(manager.player.Get(), "player").AddComponent<game::PlayerDiedManager>();

  engine::SceneObject& winPanel = Required(manager.winPanel.Get(), "win panel");
  auto& score = winPanel.AddComponent<game::ScoreCounter>();
  score.scoreText = Required(winPanel.FindChild("ScoreText"), "win panel's score").GetComponent<engine::Text>();
  // The count-up's sound belongs to the panel: hiding the panel silences it.
  score.cashCounterSound = MakeAudio(winPanel, "CashCounterSound", "cash_counter", 4.0, false, true);
}

}  // namespace scenes
