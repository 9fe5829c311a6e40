#pragma once
// A level's trigger zone: when the car being driven drives in (a car tagged "Car", followed,
// with its driver in it: a car with nobody at the wheel starts nothing), it makes its level
// the current one, switches the minimap off and fires its three event lists one after the
// other, with the two pauses between them (the scene binds them to the level start, panels
// and sounds). In action mode the car's entry shows an action button instead, and pressing
// it starts the sequence.
//
// Every start makes a new, independent sequence; nothing stops a running one, but hiding
// the zone's object (the level start hides its trigger 0.1 s after it begins) ends it.

#include "engine/core/EditorEvent.h"
#include "engine/core/Handle.h"
#include "engine/routine/TimedRoutine.h"
#include "engine/scene/SceneBehaviour.h"
#include "engine/ui/Widgets.h"
#include "game/missions/TriggerMode.h"

namespace game {

class TriggerEnterEvent : public engine::SceneBehaviour {
 public:
  // Set by the scene.
  Mode mode = Mode::generic;
  engine::EditorEvent<> TriggerEvent1;
  engine::EditorEvent<> TriggerEvent2;
  engine::EditorEvent<> TriggerEvent3;
  engine::Handle<engine::Button> actionBtn;
  float timeAfterEvent1 = 0.0f;
  float timeAfterEvent2 = 0.0f;
  int LevelTriggerNbr = 0;

  void OnTriggerEnter(const engine::TriggerContact& contact) override;
  void OnTriggerExit(const engine::TriggerContact& contact) override;

  // The action button's click list: what code added removed, then callRoutine1 added.
  void ActionButtonFunction();
  // The sequence started and the action button hidden.
  void callRoutine1();
  void callRoutine();
  engine::TimedRoutine invokefunction();

  const engine::MethodTable& ExposedMethods() const override;

 private:
  void SetActionButtonShown(bool shown);
  void SetCarExitShown(bool shown);
};

}  // namespace game
