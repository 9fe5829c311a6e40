#pragma once
// A step of the game that begins when its object is switched on: fires OnInit at once and
// afterDelay afterDelayTimer seconds later (scaled time), and callAfterCutScene on request
// (the end of a cut-scene). It keeps no state: every start runs its own routine, so two
// starts fire each list twice.

#include "engine/core/EditorEvent.h"
#include "engine/routine/TimedRoutine.h"
#include "engine/scene/SceneBehaviour.h"

namespace game {

class Activity : public engine::SceneBehaviour {
 public:
  // Set by the scene.
  float afterDelayTimer = 0.0f;  // seconds between OnInit and afterDelay
  engine::EditorEvent<> OnInit;
  engine::EditorEvent<> afterDelay;
  engine::EditorEvent<> callAfterCutScene;

  // Each time it is switched on: a new OnActivityInitRoutine.
  void OnEnabled() override;
  // Starts another routine beside any that waits. Offered for binding.
  void OnActivityInit();
  // Fires callAfterCutScene, whether or not a routine has run. Offered for binding.
  void CallEventAfterCutscene();
  engine::TimedRoutine OnActivityInitRoutine();

  const engine::MethodTable& ExposedMethods() const override;
};

}  // namespace game
