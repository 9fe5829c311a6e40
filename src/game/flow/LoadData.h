#pragma once
// The boot scene's behaviour: after 2.5 s it moves on to the splash. Its try-again button
// reloads the boot scene, its quit button ends the application.

#include "engine/routine/TimedRoutine.h"
#include "engine/scene/SceneBehaviour.h"

#include <string>

namespace game {

class LoadData : public engine::SceneBehaviour {
 public:
  void Start() override;

  void TryAgain();
  void QuitYes();
  engine::TimedRoutine LoadScene(std::string sceneName);

  const engine::MethodTable& ExposedMethods() const override;
};

}  // namespace game
