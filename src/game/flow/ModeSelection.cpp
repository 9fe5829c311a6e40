/*
 * Shows the balance, applies the saved volumes and sends all three exits through Leave, which
 * differ only in the scene name. Leave prepares the screen, and LoadSceneBetweenAds then does the
 * waiting, the ad steps and the load.
 */
#include "game/flow/ModeSelection.h"

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "game/flow/SceneTransitions.h"
#include "game/state/CashBalance.h"
#include "game/state/PrefsManager.h"

#include <string>

namespace game {

engine::AudioSource* ModeSelection::MusicSource() const { return Owner().GetComponent<engine::AudioSource>(); }

void ModeSelection::Start() {
  if (engine::AudioSource* music = MusicSource()) music->SetVolume(PrefsManager::MusicPref());
  engine::MasterVolume::Set(PrefsManager::SoundPref());
  CashUpdate();
}

void ModeSelection::CashUpdate() { ShowCashBalance(cashText.Get()); }

void ModeSelection::Play() { Leave("OpenWorld"); }
void ModeSelection::LongDrivePlay() { Leave("DesertDrive"); }
void ModeSelection::Home() { Leave("MainMenu"); }

void ModeSelection::Leave(std::string sceneName) {
  // Music and panel are handled before the routine starts because the scene changes only after 3 +
  // 4 = 7 s of waiting; the panel is therefore up from the beginning of that wait.
  if (engine::AudioSource* music = MusicSource()) music->Stop();
  if (engine::SceneObject* panel = loading.Get()) panel->SetActive(true);
  StartRoutine(LoadScene(std::move(sceneName)), "LoadScene");
}

// Not a coroutine itself: it moves the name into the shared routine and returns that routine to be
// started.
engine::TimedRoutine ModeSelection::LoadScene(std::string sceneName) {
  return LoadSceneBetweenAds(std::move(sceneName));
}

const engine::MethodTable& ModeSelection::ExposedMethods() const {
  static const engine::MethodTable table = engine::MethodTable(&SceneBehaviour::BaseMethods())
                                               .Method("CashUpdate", &ModeSelection::CashUpdate)
                                               .Routine("LoadScene", &ModeSelection::LoadScene);
  return table;
}

}  // namespace game
