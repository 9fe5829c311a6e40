#include "game/missions/TriggerEnterEvent.h"

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/FindInScene.h"
#include "engine/scene/SceneObject.h"
#include "game/missions/LevelsManager.h"
#include "game/missions/MissionScene.h"
#include "game/modes/GMOpenWorld.h"

namespace game {

namespace {

constexpr const char* kCarTag = "Car";

}  // namespace

void TriggerEnterEvent::OnTriggerEnter(const engine::TriggerContact& contact) {
  if (!contact.otherObject.CompareTag(kCarTag)) return;
  if (mode == Mode::action) {
    SetCarExitShown(false);
    SetActionButtonShown(true);
    ActionButtonFunction();
  } else {
    StartRoutine(invokefunction(), "invokefunction");
  }
}

void TriggerEnterEvent::OnTriggerExit(const engine::TriggerContact& contact) {
  if (mode != Mode::action || !contact.otherObject.CompareTag(kCarTag)) return;
  SetCarExitShown(true);
  SetActionButtonShown(false);
}

void TriggerEnterEvent::ActionButtonFunction() {
  engine::Button* button = actionBtn.Get();
  if (!button) return;
  button->OnClick.RemoveAllListeners();
  button->OnClick.AddListener([self = engine::Handle<TriggerEnterEvent>(this)] {
    if (TriggerEnterEvent* trigger = self.Get()) trigger->callRoutine1();
  });
}

void TriggerEnterEvent::callRoutine1() {
  callRoutine();
  SetActionButtonShown(false);
}

void TriggerEnterEvent::callRoutine() { StartRoutine(invokefunction(), "invokefunction"); }

engine::TimedRoutine TriggerEnterEvent::invokefunction() {
  if (LevelsManager* levels = engine::FindInScene::First<LevelsManager>()) levels->CurrentLevelTrigger(LevelTriggerNbr);
  if (GMOpenWorld* manager = OpenWorld()) manager->MiniMapOff();
  TriggerEvent1.Invoke();
  co_await engine::RoutineWait::Seconds(timeAfterEvent1);
  TriggerEvent2.Invoke();
  co_await engine::RoutineWait::Seconds(timeAfterEvent2);
  TriggerEvent3.Invoke();
}

void TriggerEnterEvent::SetActionButtonShown(bool shown) {
  if (engine::Button* button = actionBtn.Get()) button->Owner().SetActive(shown);
}

void TriggerEnterEvent::SetCarExitShown(bool shown) {
  GMOpenWorld* manager = OpenWorld();
  engine::Button* button = manager ? manager->carExitBtn.Get() : nullptr;
  if (button) button->Owner().SetActive(shown);
}

const engine::MethodTable& TriggerEnterEvent::ExposedMethods() const {
  static const engine::MethodTable table = engine::MethodTable(&SceneBehaviour::BaseMethods())
                                               .Method("ActionButtonFunction", &TriggerEnterEvent::ActionButtonFunction)
                                               .Method("callRoutine1", &TriggerEnterEvent::callRoutine1)
                                               .Method("callRoutine", &TriggerEnterEvent::callRoutine)
                                               .Routine("invokefunction", &TriggerEnterEvent::invokefunction);
  return table;
}

}  // namespace game
