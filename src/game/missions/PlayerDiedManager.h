#pragma once
// On the on-foot player: walking into water kills the character (its animator's "isDead")
// and shows the wasted panel at once. The cash background stays.

#include "engine/scene/SceneBehaviour.h"

namespace game {

class PlayerDiedManager : public engine::SceneBehaviour {
 public:
  void OnTriggerEnter(const engine::TriggerContact& contact) override;
};

}  // namespace game
