/*
 * Holds the long drive's side of the shared mode manager: its Instance, its saved progress, the
 * placing of car and player, and the mode hooks that the base class calls. The base Start reaches
 * InitializeLevel through BeforeStartSteps, so the activity is switched on before the HUD. The
 * medium rectangle follows the hooks: it goes up before a pause and with the blast's panel, and
 * comes down once time is restored.
 */
#include "game/modes/GMLongDrive.h"

#include "engine/core/Engine.h"
#include "engine/core/ProcessWideReset.h"
#include "engine/log/Log.h"
#include "game/flow/AdsGuard.h"
#include "game/state/PrefsManager.h"
#include "game/vehicle/CarPlacement.h"

#include <algorithm>

namespace game {

engine::Handle<GMLongDrive> GMLongDrive::Instance;

namespace {
// The static handle outlives any one scene, so the process-wide reset empties it too.
const engine::ProcessWideReset kFreshInstance("GMLongDrive::Instance", [] { GMLongDrive::Instance.Reset(); });
}  // namespace

void GMLongDrive::OnCreated() { Instance = this; }

void GMLongDrive::ShowReactAd() { AdsGuard::ShowRect(); }

void GMLongDrive::HideReactAd() { AdsGuard::HideRect(); }

// Only the activity that matches the saved number moves progress: with 2 saved, completing 2
// stores 3, while completing 1 again changes nothing.
void GMLongDrive::LevelComplete(int lvlNbr) {
  const int current = PrefsManager::LongDrivePref();
  if (lvlNbr == current) PrefsManager::LongDrivePref(current + 1);
}

void GMLongDrive::InitializeLevel() {
  engine::SceneObject* root = activities.Get();
  const int count = root ? root->ChildCount() : 0;
  const int saved = PrefsManager::LongDrivePref();
  // This return must come before the clamp: with no children the upper bound would be -1, below
  // the lower bound, which std::clamp does not allow.
  if (count == 0) {
    engine::Log::Warning("The long drive has no activities: progress {} shows none", saved);
    return;
  }
  // With 5 activities a saved 7 shows activity 4 and a saved -1 shows activity 0. The saved value
  // itself is not rewritten.
  const int shown = std::clamp(saved, 0, count - 1);
  if (shown != saved) {
    engine::Log::Warning("Long drive progress {} names no activity (there are {}): activity {} is shown", saved,
                         count, shown);
  }
  root->Child(shown)->SetActive(true);
}

void GMLongDrive::PlayerOn() {
  if (engine::SceneObject* body = player.Get()) body->SetActive(true);
}

void GMLongDrive::PlayerOff() {
  if (engine::SceneObject* body = player.Get()) body->SetActive(false);
}

void GMLongDrive::SetCarPositionAndRotation(const engine::Transform& carPosition) {
  engine::SceneObject* car = playerCar.Get();
  if (car) PlaceCarAtRest(*car, carPosition);
}

void GMLongDrive::SetRandomCarAndPlayerPosition() {
  engine::SceneObject* spots = carPositions.Get();
  const int count = spots ? spots->ChildCount() : 0;
  if (count == 0) {
    engine::Log::Warning("The long drive has no car positions: the car and the player stay where they are");
    return;
  }
  // One pick serves both calls below, so the player ends up beside the car and not at another
  // spot.
  const engine::Transform& spot = spots->Child(engine::RandomNumbers::Range(0, count))->GetTransform();
  SetCarPositionAndRotation(spot);
  SetPlayerPositionAndRotation(spot);
}

// What the long drive does where the two modes differ.

std::string GMLongDrive::RestartSceneName() const { return "DesertDrive"; }

void GMLongDrive::BeforeStartSteps() { InitializeLevel(); }

// The long drive's safety buttons stay as the scene has them.
void GMLongDrive::StartStepsModeButtons() {}

// The rectangle stays up with the pause panel.
void GMLongDrive::BeforePauseSteps() { ShowReactAd(); }

void GMLongDrive::AfterTimeRestored() { HideReactAd(); }

// No level to place the player for.
void GMLongDrive::NextLevelSteps() {}

// Only the panel and the volume rule.
void GMLongDrive::WinPanelSteps() {}

// The radio stops as the blast begins, 5 s before the panel shows.
void GMLongDrive::BlastStarted() {
  CarMusicOff();
}

void GMLongDrive::BlastPanelShown() { ShowReactAd(); }

}  // namespace game
