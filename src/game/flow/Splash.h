#pragma once
// The splash scene's behaviour: after 7 s it opens the main menu.

#include "engine/routine/TimedRoutine.h"
#include "engine/scene/SceneBehaviour.h"

#include <string>

namespace game {

class Splash : public engine::SceneBehaviour {
 public:
  void Start() override;

  engine::TimedRoutine LoadScene(std::string sceneName);

  const engine::MethodTable& ExposedMethods() const override;
};

}  // namespace game
