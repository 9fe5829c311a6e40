/*
 * Enabling leads through OnActivityInit to a routine that fires OnInit, waits and fires
 * afterDelay. CallEventAfterCutscene stands apart from that sequence.
 */
#include "game/scene/Activity.h"

namespace game {

void Activity::OnEnabled() { OnActivityInit(); }

void Activity::OnActivityInit() { StartRoutine(OnActivityInitRoutine(), "OnActivityInitRoutine"); }

void Activity::CallEventAfterCutscene() { callAfterCutScene.Invoke(); }

engine::TimedRoutine Activity::OnActivityInitRoutine() {
  OnInit.Invoke();
  // The delay is read after OnInit has run, so an OnInit listener can still change afterDelayTimer
  // for this start.
  co_await engine::RoutineWait::Seconds(afterDelayTimer);
  afterDelay.Invoke();
}

const engine::MethodTable& Activity::ExposedMethods() const {
  static const engine::MethodTable table = engine::MethodTable(&SceneBehaviour::BaseMethods())
                                               .Method("OnActivityInit", &Activity::OnActivityInit)
                                               .Method("CallEventAfterCutscene", &Activity::CallEventAfterCutscene)
                                               .Routine("OnActivityInitRoutine", &Activity::OnActivityInitRoutine);
  return table;
}

}  // namespace game
