#pragma once
// A shop zone beside a car: when the on-foot player (tag "Player") walks in, it opens the
// buy panel for its car on the CarsCustomization of the scene. In action mode the entry shows
// an action button instead, leaving hides it, and pressing it opens the panel.

#include "engine/core/Handle.h"
#include "engine/routine/TimedRoutine.h"
#include "engine/scene/SceneBehaviour.h"
#include "engine/ui/Widgets.h"
#include "game/missions/TriggerMode.h"

namespace game {

class PlayerTriggerEnterEvent : public engine::SceneBehaviour {
 public:
  // Set by the scene.
  Mode mode = Mode::generic;
  engine::Handle<engine::Button> actionBtn;
  int carNbr = 0;

  void OnTriggerEnter(const engine::TriggerContact& contact) override;
  void OnTriggerExit(const engine::TriggerContact& contact) override;

  // The action button's click list: what code added removed, then callRoutine1 added.
  void ActionButtonFunction();
  // Opens the panel (after a wait of 0 s) and hides the action button.
  void callRoutine1();
  void callRoutine();
  engine::TimedRoutine invokefunction();

  const engine::MethodTable& ExposedMethods() const override;

 private:
  void SetActionButtonShown(bool shown);
};

}  // namespace game
