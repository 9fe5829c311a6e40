// The objective panel of both game modes: opening it locked, typing the objective with the
// typing sound, and closing it into the in-car HUD and the mission countdown; and the typing
// routine both typewriters (the objective and the long drive's info panel) share.
#include "engine/scene/FindInScene.h"
#include "game/missions/LevelTimer.h"
#include "game/modes/GameModeManager.h"
#include "game/modes/TypedText.h"

#include <utility>

namespace game {

namespace {

constexpr double kPanelCloseSeconds = 1.0;
// The objective panel's OK button sits on its child 2.
constexpr int kObjectiveOkChild = 2;

engine::Button* OkButtonOf(const engine::Handle<engine::SceneObject>& panel) {
  engine::SceneObject* o = panel.Get();
  engine::SceneObject* child = o && o->ChildCount() > kObjectiveOkChild ? o->Child(kObjectiveOkChild) : nullptr;
  return child ? child->GetComponent<engine::Button>() : nullptr;
}

void SetInteractable(engine::Button* button, bool interactable) {
  if (button) button->SetInteractable(interactable);
}

void SetText(const engine::Handle<engine::Text>& text, std::string_view value) {
  if (engine::Text* t = text.Get()) t->SetValue(value);
}

}  // namespace

void GameModeManager::ObjectPanelOn() {
  if (engine::SceneObject* panel = objectivePanel.Get()) panel->SetActive(true);
  SetInteractable(OkButtonOf(objectivePanel), false);
}

void GameModeManager::ShowObjective(std::string _dialouge) { StartRoutine("loadLetter", std::move(_dialouge)); }

void GameModeManager::ObjectPanelOff() { StartRoutine(ObjectivePanelOff(), "ObjectivePanelOff"); }

engine::TimedRoutine GameModeManager::loadLetter(std::string sentence) {
  co_await TypeSentence(Dialogue, std::move(sentence));
  SetInteractable(OkButtonOf(objectivePanel), true);
  co_await engine::RoutineWait::NextFrame();
}

engine::TimedRoutine GameModeManager::TypeSentence(engine::Handle<engine::Text> text, std::string sentence) {
  SetText(text, "");
  co_await engine::RoutineWait::Seconds(kTypewriterStartSeconds);
  RestartTypingSound();
  TypedText typed(sentence);
  while (!typed.Done()) {
    typed.TypeNext(text.Get());
    co_await engine::RoutineWait::Seconds(kTypewriterSecondsPerUnit);
  }
  SetText(text, typed.Whole());
  StopTypingSound();
}

engine::TimedRoutine GameModeManager::ObjectivePanelOff() {
  co_await engine::RoutineWait::Seconds(kPanelCloseSeconds);
  if (engine::SceneObject* hud = vehicleCanvas.Get()) hud->SetActive(true);
  if (LevelTimer* timer = engine::FindInScene::First<LevelTimer>()) timer->ResumeT();
  if (engine::SceneObject* panel = objectivePanel.Get()) panel->SetActive(false);
}

// Play restarts the sound from its start when it is still playing.
void GameModeManager::RestartTypingSound() {
  if (engine::AudioSource* sound = typingSound.Get()) sound->Play();
}

void GameModeManager::StopTypingSound() {
  if (engine::AudioSource* sound = typingSound.Get()) sound->Stop();
}

}  // namespace game
