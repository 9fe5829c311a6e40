#include "game/modes/GMOpenWorld.h"

#include "engine/core/ProcessWideReset.h"
#include "engine/scene/FindInScene.h"
#include "game/missions/LevelsManager.h"
#include "game/missions/ScoreCounter.h"

namespace game {

engine::Handle<GMOpenWorld> GMOpenWorld::Instance;

namespace {
const engine::ProcessWideReset kFreshInstance("GMOpenWorld::Instance", [] { GMOpenWorld::Instance.Reset(); });
}  // namespace

void GMOpenWorld::OnCreated() { Instance = this; }

// What the open world does where the two modes differ.

std::string GMOpenWorld::RestartSceneName() const { return "OpenWorld"; }

void GMOpenWorld::BeforeStartSteps() {}

void GMOpenWorld::StartStepsModeButtons() {
  if (engine::SceneObject* buttons = safetyBtns.Get()) buttons->SetActive(true);
}

void GMOpenWorld::BeforePauseSteps() {}

void GMOpenWorld::AfterTimeRestored() {}

// The player goes back on foot beside the level's trigger zone.
void GMOpenWorld::NextLevelSteps() {
  if (LevelsManager* levels = engine::FindInScene::First<LevelsManager>()) levels->SetNextLvlPlayerPosition();
}

// The level is saved, its cash counted up, its stunt set-up and particles hidden.
void GMOpenWorld::WinPanelSteps() {
  if (LevelsManager* levels = engine::FindInScene::First<LevelsManager>()) levels->SaveLevelComplete();
  if (ScoreCounter* score = engine::FindInScene::First<ScoreCounter>()) score->StartCashCountDown();
  if (LevelsManager* levels = engine::FindInScene::First<LevelsManager>()) {
    levels->StuntOff();
    levels->LevelParticleOff();
  }
}

void GMOpenWorld::BlastStarted() {}

void GMOpenWorld::BlastPanelShown() {}

}  // namespace game
