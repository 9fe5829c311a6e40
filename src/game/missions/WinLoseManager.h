#pragma once
// On each drivable car: a zone tagged "WinTrigger", "LoseTrigger", "Water" or "BlastPoint"
// ends the mission with a win, a failure, a drowning or an explosion. The outcome acts on
// the car being driven, whichever car met the zone. The water and blast outcomes leave the
// countdown running (the wasted panel's time scale 0 stops it).

#include "engine/scene/SceneBehaviour.h"

namespace game {

class WinLoseManager : public engine::SceneBehaviour {
 public:
  // The win panel shows this long after the win zone.
  static constexpr float kWinPanelSeconds = 6.0f;

  void OnTriggerEnter(const engine::TriggerContact& contact) override;

 private:
  void Win();
  void Lose();
  void Drown(engine::SceneObject& water);
  void Blast(engine::SceneObject& point);
};

}  // namespace game
