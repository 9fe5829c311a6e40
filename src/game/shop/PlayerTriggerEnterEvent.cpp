/*
 * Turns the player's walk into a trigger zone into a call of SelectCarNbr on the scene's
 * CarsCustomization. Outside action mode the entry starts invokefunction directly; in action mode
 * it shows a button whose click goes through callRoutine1 and callRoutine to the same routine.
 * Contacts with another tag are ignored on entry and exit alike.
 */
#include "game/shop/PlayerTriggerEnterEvent.h"

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/FindInScene.h"
#include "engine/scene/SceneObject.h"
#include "game/shop/CarsCustomization.h"

namespace game {

namespace {

constexpr const char* kPlayerTag = "Player";

}  // namespace

void PlayerTriggerEnterEvent::OnTriggerEnter(const engine::TriggerContact& contact) {
  if (!contact.otherObject.CompareTag(kPlayerTag)) return;
  if (mode == Mode::action) {
    SetActionButtonShown(true);
    // Wired again on each entry, so the button opens the car of the zone entered last.
    ActionButtonFunction();
  } else {
    StartRoutine(invokefunction(), "invokefunction");
  }
}

void PlayerTriggerEnterEvent::OnTriggerExit(const engine::TriggerContact& contact) {
  if (mode != Mode::action || !contact.otherObject.CompareTag(kPlayerTag)) return;
  SetActionButtonShown(false);
}

void PlayerTriggerEnterEvent::ActionButtonFunction() {
  engine::Button* button = actionBtn.Get();
  if (!button) return;
  // Without the clearing, a second entry would leave two listeners and one press would start the
  // routine twice.
  button->OnClick.RemoveAllListeners();
  // Holds a handle, not a bare this, so a press after the zone is gone does nothing.
  button->OnClick.AddListener([self = engine::Handle<PlayerTriggerEnterEvent>(this)] {
    if (PlayerTriggerEnterEvent* zone = self.Get()) zone->callRoutine1();
  });
}

void PlayerTriggerEnterEvent::callRoutine1() {
  callRoutine();
  SetActionButtonShown(false);
}

void PlayerTriggerEnterEvent::callRoutine() { StartRoutine(invokefunction(), "invokefunction"); }

engine::TimedRoutine PlayerTriggerEnterEvent::invokefunction() {
  co_await engine::RoutineWait::Seconds(0);
  // The shop is looked up at each run; when the scene has none, nothing opens.
  if (CarsCustomization* shop = engine::FindInScene::First<CarsCustomization>()) shop->SelectCarNbr(carNbr);
}

void PlayerTriggerEnterEvent::SetActionButtonShown(bool shown) {
  if (engine::Button* button = actionBtn.Get()) button->Owner().SetActive(shown);
}

const engine::MethodTable& PlayerTriggerEnterEvent::ExposedMethods() const {
  static const engine::MethodTable table = engine::MethodTable(&SceneBehaviour::BaseMethods())
                                               .Method("ActionButtonFunction", &PlayerTriggerEnterEvent::ActionButtonFunction)
                                               .Method("callRoutine1", &PlayerTriggerEnterEvent::callRoutine1)
                                               .Method("callRoutine", &PlayerTriggerEnterEvent::callRoutine)
                                               .Routine("invokefunction", &PlayerTriggerEnterEvent::invokefunction);
  return table;
}

}  // namespace game
