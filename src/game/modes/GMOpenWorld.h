#pragma once
// The open world's game-mode manager (scene "OpenWorld"): the shared manager with the
// open world's missions. Other behaviours reach it through Instance, through FindInScene or
// by the named messages "CashUpdate" and "PlayerCarBlast".

#include "engine/core/Handle.h"
#include "game/modes/GameModeManager.h"

#include <string>

namespace game {

class GMOpenWorld : public GameModeManager {
 public:
  // The manager of the loaded open world; tests false while none is loaded.
  static engine::Handle<GMOpenWorld> Instance;

  void OnCreated() override;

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
