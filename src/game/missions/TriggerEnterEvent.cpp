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

// A car tagged "Car" that is the car being driven, seen through the vehicle camera: someone
// is at the wheel (getting out switches to the on-foot camera at once). A car with nobody in
// it (one left behind, pushed or rolling, one its driver is getting out of) starts nothing:
// a level started for it would run with the person on foot, unable to drive it, and offer
// the way into a car the cut-scene has hidden.
bool IsDrivenCar(const engine::SceneObject& object) {
  if (!object.CompareTag(kCarTag)) return false;
  const GMOpenWorld* manager = OpenWorld();
  const engine::SceneObject* camera = manager ? manager->vehicleCamera.Get() : nullptr;
  const platform::VehicleController* driven = DrivenCar();
  return camera && camera->ActiveInHierarchy() && driven && &driven->Owner() == &object;
}

}  // namespace

void TriggerEnterEvent::OnTriggerEnter(const engine::TriggerContact& contact) {
  if (!IsDrivenCar(contact.otherObject)) return;
  if (mode == Mode::action) {
    SetCarExitShown(false);
    SetActionButtonShown(true);
    ActionButtonFunction();
  } else {
    StartRoutine(invokefunction(), "invokefunction");
  }
}

void TriggerEnterEvent::OnTriggerExit(const engine::TriggerContact& contact) {
  if (mode != Mode::action || !IsDrivenCar(contact.otherObject)) return;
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
