/*
 * Applies the saved volumes and shows the balance when the menu starts, then responds to calls
 * from its buttons and from the social rewards. Play stops the music, raises the loading panel and
 * starts a timed routine that ends in a scene load. Ad calls go through AdsGuard and their results
 * are ignored, so a skipped ad leaves the rest of each sequence unchanged.
 */
#include "game/flow/MainMenuManager.h"

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/flow/AdsGuard.h"
#include "game/flow/Links.h"
#include "game/flow/SceneTransitions.h"
#include "game/state/CashBalance.h"
#include "game/state/PrefsManager.h"

#include <string>

namespace game {

namespace {
constexpr double kMenuSequenceSeconds = 7.0;
}  // namespace

engine::AudioSource* MainMenuManager::MusicSource() const { return Owner().GetComponent<engine::AudioSource>(); }

void MainMenuManager::Start() {
  StartRoutine(TitleColorChange(), "TitleColorChange");
  // The music preference sets the volume of this one source, while the sound preference on the
  // next line sets the master volume.
  if (engine::AudioSource* music = MusicSource()) music->SetVolume(PrefsManager::MusicPref());
  engine::MasterVolume::Set(PrefsManager::SoundPref());
  CashUpdate();
}

void MainMenuManager::CashUpdate() { ShowCashBalance(cashText.Get()); }

void MainMenuManager::Play() {
  if (engine::AudioSource* music = MusicSource()) music->Stop();
  if (engine::SceneObject* panel = loading.Get()) panel->SetActive(true);
  StartRoutine(LoadScene("ModeSelection"), "LoadScene");
}

engine::TimedRoutine MainMenuManager::LoadScene(std::string sceneName) {
  AdsGuard::ShowRect();
  co_await engine::RoutineWait::Seconds(kMenuSequenceSeconds);
  // Hidden before the load because AdsGuard looks the banner up in the scene. The hide does not
  // test the network, so a connection lost during the wait does not prevent it.
  AdsGuard::HideRect();
  engine::SceneLoader::Load(sceneName);
}

void MainMenuManager::CashAdd(int cashQuantity) {
  // The balance must change before CashUpdate runs: that call passes no amount, so the text can
  // only show what is already stored.
  AddToCashBalance(cashQuantity);
  // Play restarts the reward sound from its start when it is still playing.
  if (engine::AudioSource* sound = getRewardSound.Get()) sound->Play();
  CashUpdate();
}

void MainMenuManager::ShowReactAd() { AdsGuard::ShowRect(); }
void MainMenuManager::HideReactAd() { AdsGuard::HideRect(); }
void MainMenuManager::ShowInterstitialAd() { AdsGuard::ShowInterstitial(); }

void MainMenuManager::QuitBtnClick() {
  // The dialog opens whether or not the guard let the interstitial through.
  AdsGuard::ShowInterstitial();
  if (engine::SceneObject* panel = quitPanel.Get()) panel->SetActive(true);
}

void MainMenuManager::QuitYes() { engine::Application::Quit(); }
void MainMenuManager::RateUs() { engine::Application::OpenUrl(links::AppStorePage()); }
void MainMenuManager::MoreGames() { engine::Application::OpenUrl(links::kDeveloperPage); }
void MainMenuManager::PrivacyPolicy() { engine::Application::OpenUrl(links::kPrivacyPolicy); }
// The address comes from the caller, unlike those of the other link buttons, which are fixed in
// Links.h.
void MainMenuManager::OurGames(std::string link) { engine::Application::OpenUrl(link); }

// Stops the routine by the name Start gave it, so the two strings must stay the same.
void MainMenuManager::OnDisabled() { StopRoutine("TitleColorChange"); }

engine::TimedRoutine MainMenuManager::TitleColorChange() { return CycleTitleColor(titleImg); }

const engine::MethodTable& MainMenuManager::ExposedMethods() const {
  static const engine::MethodTable table = engine::MethodTable(&SceneBehaviour::BaseMethods())
                                               .Method("CashUpdate", &MainMenuManager::CashUpdate)
                                               .Method("CashAdd", &MainMenuManager::CashAdd)
                                               .Routine("LoadScene", &MainMenuManager::LoadScene);
  return table;
}

}  // namespace game
