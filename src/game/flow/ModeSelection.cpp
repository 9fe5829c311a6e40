#include "game/flow/ModeSelection.h"

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "game/flow/AdsGuard.h"
#include "game/state/PrefsManager.h"

#include <string>

namespace game {

namespace {
constexpr double kBeforeInterstitialSeconds = 3.0;
constexpr double kAfterInterstitialSeconds = 4.0;
}  // namespace

engine::AudioSource* ModeSelection::MusicSource() const { return Owner().GetComponent<engine::AudioSource>(); }

void ModeSelection::Start() {
  if (engine::AudioSource* music = MusicSource()) music->SetVolume(PrefsManager::MusicPref());
  engine::MasterVolume::Set(PrefsManager::SoundPref());
  CashUpdate();
}

void ModeSelection::CashUpdate() {
  engine::Text* text = cashText.Get();
  if (!text) return;
  text->SetValue("");
  text->SetValue(std::to_string(PrefsManager::CashPref()));
}

void ModeSelection::Play() { Leave("OpenWorld"); }
void ModeSelection::LongDrivePlay() { Leave("DesertDrive"); }
void ModeSelection::Home() { Leave("MainMenu"); }

void ModeSelection::Leave(std::string sceneName) {
  if (engine::AudioSource* music = MusicSource()) music->Stop();
  if (engine::SceneObject* panel = loading.Get()) panel->SetActive(true);
  StartRoutine(LoadScene(std::move(sceneName)), "LoadScene");
}

engine::TimedRoutine ModeSelection::LoadScene(std::string sceneName) {
  AdsGuard::ShowRect();
  co_await engine::RoutineWait::Seconds(kBeforeInterstitialSeconds);
  AdsGuard::ShowInterstitial();
  co_await engine::RoutineWait::Seconds(kAfterInterstitialSeconds);
  AdsGuard::HideRect();
  engine::SceneLoader::Load(sceneName);
}

const engine::MethodTable& ModeSelection::ExposedMethods() const {
  static const engine::MethodTable table = engine::MethodTable(&SceneBehaviour::BaseMethods())
                                               .Method("CashUpdate", &ModeSelection::CashUpdate)
                                               .Routine("LoadScene", &ModeSelection::LoadScene);
  return table;
}

}  // namespace game
