// The long drive's info panel: a message typed in as the objective is, one text at a time.
#include "game/modes/GMLongDrive.h"

#include <utility>

namespace game {

namespace {

// The info panel carries its text on child 0 and its button on child 1.
constexpr int kInfoTextChild = 0;
constexpr int kInfoButtonChild = 1;

template <typename T>
T* ComponentOnChild(const engine::Handle<engine::SceneObject>& panel, int index) {
  engine::SceneObject* o = panel.Get();
  engine::SceneObject* child = o && o->ChildCount() > index ? o->Child(index) : nullptr;
  return child ? child->GetComponent<T>() : nullptr;
}

void SetInteractable(engine::Button* button, bool interactable) {
  if (button) button->SetInteractable(interactable);
}

}  // namespace

void GMLongDrive::ShowInfo(std::string _dialouge) {
  // The stopped typing leaves the typing sound as it was; the new one restarts it.
  StopRoutine("loadInfoLetter");
  StartRoutine("loadInfoLetter", std::move(_dialouge));
}

void GMLongDrive::CloseInfoPanel() {
  if (engine::SceneObject* panel = infoPanel.Get()) panel->SetActive(false);
}

engine::TimedRoutine GMLongDrive::loadInfoLetter(std::string sentence) {
  if (engine::SceneObject* panel = infoPanel.Get()) panel->SetActive(true);
  SetInteractable(ComponentOnChild<engine::Button>(infoPanel, kInfoButtonChild), false);
  co_await TypeSentence(ComponentOnChild<engine::Text>(infoPanel, kInfoTextChild), std::move(sentence));
  SetInteractable(ComponentOnChild<engine::Button>(infoPanel, kInfoButtonChild), true);
  co_await engine::RoutineWait::NextFrame();
}

const engine::MethodTable& GMLongDrive::ExposedMethods() const {
  static const engine::MethodTable table = engine::MethodTable(&GameModeManager::ExposedMethods())
                                               .Method("ShowInfo", &GMLongDrive::ShowInfo)
                                               .Method("CloseInfoPanel", &GMLongDrive::CloseInfoPanel)
                                               .Routine("loadInfoLetter", &GMLongDrive::loadInfoLetter);
  return table;
}

}  // namespace game
