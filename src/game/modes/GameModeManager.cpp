/*
 * Runs the play flow both modes share: start-up, pausing, mission ends, rewards and the ways out
 * of the scene, handing the differences to virtual hooks. The pause and the blast freeze time from
 * routines that wait first, so returning to normal time means both resetting the scale and
 * stopping those routines by name. The names given when a routine starts and when it stops must
 * therefore match. A second guard is leaving_, raised when the scene is being left and not lowered
 * again; the end sequences test it before they show a panel or stop time.
 */
#include "game/modes/GameModeManager.h"

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/scene/FindInScene.h"
#include "game/flow/AdsGuard.h"
#include "game/flow/SceneTransitions.h"
#include "game/state/CashBalance.h"
#include "game/missions/LevelTimer.h"
#include "game/missions/LevelsManager.h"
#include "game/missions/ScoreCounter.h"
#include "game/scene/SceneHelpers.h"
#include "game/state/ControllerSetting.h"
#include "game/state/PrefsManager.h"
#include "game/vehicle/PlayerCarEnterExitHelper.h"

#include <glm/glm.hpp>

#include <string>
#include <utility>

namespace game {

namespace {

constexpr double kPauseFreezeSeconds = 0.3;
constexpr double kWinVolumeSeconds = 0.1;
constexpr double kBlastPanelSeconds = 5.0;
constexpr int kRewardCash = 500;
// The player stands this far along world x from the spot it is placed at.
const glm::vec3 kBesideOffset{4.0f, 0.0f, 0.0f};

// 0 is also the starting value of RewardNbr, so a rewarded ad that finishes before any
// SetRewardNbr pays the safety period.
constexpr int kRewardSafetyPeriod = 0;
constexpr int kRewardMissionCashAgain = 1;
constexpr int kRewardCashBonus = 2;

}  // namespace

void GameModeManager::Start() {
  BeforeStartSteps();
  MiniMapOn();
  SetPauseButtonShown(true);
  StartStepsModeButtons();
  SetShown(cashBg, true);
  CashUpdate();
  InitializeData();
}

// Reading the stored level on each event lets a changed setting take effect without anyone
// notifying this manager.
void GameModeManager::OnGui() { engine::QualityLevel::Set(PrefsManager::QualityPref(), true); }

void GameModeManager::CashUpdate() { ShowCashBalance(cashText.Get()); }

void GameModeManager::AddCash(int cashAmount) {
  AddToCashBalance(cashAmount);
  // Play restarts the reward sound from its start when it is still playing.
  if (engine::AudioSource* sound = getRewardSound.Get()) sound->Play();
  // This comes after the balance has changed, so that the display shows the new total.
  CashUpdate();
}

void GameModeManager::SetRewardNbr(int rewardNbr) { RewardNbr = rewardNbr; }

void GameModeManager::RewardedAdSucess() {
  switch (RewardNbr) {
    case kRewardSafetyPeriod:
      if (LevelsManager* levels = engine::FindInScene::First<LevelsManager>()) levels->RewardSafetyChance();
      break;
    case kRewardMissionCashAgain:
      DoubleCashReward();
      break;
    case kRewardCashBonus:
      AddCash(kRewardCash);
      break;
    default:
      break;
  }
}

void GameModeManager::DoubleCashReward() {
  if (ScoreCounter* score = engine::FindInScene::First<ScoreCounter>()) score->DoubleReward();
  // Locking the button keeps the same mission cash from being claimed through it twice. It locks
  // even when the scene has no ScoreCounter.
  if (engine::Button* button = doubleCashButton.Get()) button->SetInteractable(false);
}

void GameModeManager::ShowInterstitialAd() { AdsGuard::ShowInterstitial(); }

// Sound goes off at once, but time runs on for another 0.3 s until the routine started by
// GamePause freezes it.
void GameModeManager::Pause() {
  BeforePauseSteps();
  ShowInterstitialAd();
  engine::MasterVolume::Set(0.0f);
  SetPauseButtonShown(false);
  SetShown(pausePanel, true);
  GamePause();
}

void GameModeManager::GamePause() {
  if (leaving_) return;
  // Started by name through the table in ExposedMethods; BackToNormalTime stops it by the same
  // name.
  StartRoutine("Timescalewait", {});
}

void GameModeManager::Resume() {
  BackToNormalTime();
  AfterTimeRestored();
  SetShown(pausePanel, false);
  SetPauseButtonShown(true);
  engine::MasterVolume::Set(PrefsManager::SoundPref());
}

void GameModeManager::Home() {
  // Must come before LoadScene starts: that routine waits in scaled seconds, which would never
  // pass at the time scale 0 of a pause or an end panel.
  LeaveScene();
  AfterTimeRestored();
  SetShown(loading, true);
  // The volume stays as the pause left it; the main menu applies "Sound" when it starts.
  StartRoutine(LoadScene("MainMenu"), "LoadScene");
}

void GameModeManager::Restart() {
  LeaveScene();
  AfterTimeRestored();
  SetShown(loading, true);
  engine::MasterVolume::Set(PrefsManager::SoundPref());
  StartRoutine(LoadScene(RestartSceneName()), "LoadScene");
}

void GameModeManager::Next() {
  // The scene stays loaded here, so leaving_ must stay false; LeaveScene in its place would block
  // the pause freeze and the end panels of the next level.
  LeaveCurrentPlay();
  ShowInterstitialAd();
  engine::MasterVolume::Set(PrefsManager::SoundPref());
  NextLevelSteps();
}

void GameModeManager::BackToNormalTime() {
  engine::GameTime::SetScale(1.0f);
  // Without this, a Resume 0.2 s into the 0.3 s wait would be followed by a freeze 0.1 s later.
  StopRoutine("Timescalewait");
}

void GameModeManager::LeaveCurrentPlay() {
  BackToNormalTime();
  StopRoutine("TimeScaleWaitForBlast");
  EndMissionCountdown();
}

void GameModeManager::LeaveScene() {
  // Raised before the clean-up, so an end sequence set off from here on already finds it set.
  leaving_ = true;
  LeaveCurrentPlay();
}

engine::TimedRoutine GameModeManager::LoadScene(std::string sceneName) {
  // This manager goes with its scene when the load comes.
  return LoadSceneBetweenAds(std::move(sceneName));
}

engine::TimedRoutine GameModeManager::Timescalewait() {
  co_await engine::RoutineWait::Seconds(kPauseFreezeSeconds);
  if (leaving_) co_return;
  // Muted a second time because the volume may have been raised during the wait, for instance by
  // the win's volume rule.
  engine::MasterVolume::Set(0.0f);
  engine::GameTime::SetScale(0.0f);
}

// Unlike a failure, a win does not stop time: the game plays on for `time` scaled seconds, 6 with
// kWinPanelSeconds, before the panel shows.
void GameModeManager::ActivityCompleted(float time) {
  if (leaving_) return;
  EndMissionCountdown();
  StopCarMusic();
  SetPauseButtonShown(false);
  SetShown(timerBg, false);
  StartRoutine(ShowWinPanel(time), "ShowWinPanel");
}

engine::TimedRoutine GameModeManager::ShowWinPanel(float time) {
  co_await engine::RoutineWait::Seconds(time);
  // LeaveCurrentPlay does not stop this routine, so this test is what keeps the win panel and the
  // level's saving from happening after Home or Restart.
  if (leaving_) co_return;
  SetShown(winPanel, true);
  WinPanelSteps();
  StartRoutine(TimeScaleWaitForWin(), "TimeScaleWaitForWin");
}

engine::TimedRoutine GameModeManager::TimeScaleWaitForWin() {
  co_await engine::RoutineWait::Seconds(kWinVolumeSeconds);
  // Only the two end values of "Sound" are applied after a win; any other keeps the volume.
  if (PrefsManager::SoundPref() == 0.0f) engine::MasterVolume::Set(0.0f);
  if (PrefsManager::SoundPref() == 1.0f) engine::MasterVolume::Set(1.0f);
}

void GameModeManager::ActivityFailed() {
  // Placed before the leaving_ test, so the countdown ends even when no panel is to be shown.
  EndMissionCountdown();
  if (leaving_) return;
  SetShown(loosePanel, true);
  SetPauseButtonShown(false);
  SetShown(timerBg, false);
  StopCarMusic();
  // The freeze is immediate and leaves no routine pending, so setting the scale back to 1 is
  // enough to undo it.
  engine::GameTime::SetScale(0.0f);
}

void GameModeManager::PlayerWasted() {
  EndMissionCountdown();
  if (leaving_) return;
  SetShown(wastedPanel, true);
  engine::GameTime::SetScale(0.0f);
}

void GameModeManager::PlayerCarBlast() {
  if (leaving_) return;
  // The label must stay the one that LeaveCurrentPlay stops, or the freeze could still come after
  // Next.
  StartRoutine(TimeScaleWaitForBlast(), "TimeScaleWaitForBlast");
}

engine::TimedRoutine GameModeManager::TimeScaleWaitForBlast() {
  BlastStarted();
  co_await engine::RoutineWait::Seconds(kBlastPanelSeconds);
  if (leaving_) co_return;
  // The countdown runs on through the 5 s wait and ends only here, just before the panel.
  EndMissionCountdown();
  SetShown(wastedPanel, true);
  BlastPanelShown();
  // Last, so that the panel and the mode's hook have run before time stops.
  engine::GameTime::SetScale(0.0f);
}

void GameModeManager::EndMissionCountdown() {
  if (LevelTimer* timer = engine::FindInScene::First<LevelTimer>()) timer->EndMission();
}

void GameModeManager::MiniMapOn() {
  SetShown(miniMap, true);
  SetShown(miniMapBg, true);
}

void GameModeManager::MiniMapOff() {
  SetShown(miniMap, false);
  SetShown(miniMapBg, false);
}

void GameModeManager::CarMusicOn() {
  if (engine::AudioSource* radio = carMusicAudioSource.Get()) radio->Play();
}

void GameModeManager::CarMusicOff() { StopCarMusic(); }

void GameModeManager::StopCarMusic() {
  if (engine::AudioSource* radio = carMusicAudioSource.Get()) radio->Stop();
}

void GameModeManager::SetPlayerPositionAndRotation(const engine::Transform& PlayerPosition) {
  engine::SceneObject* body = player.Get();
  if (!body) return;
  engine::Transform& transform = body->GetTransform();
  // The offset ignores the spot's rotation: a spot at (10, 0, 5) puts the player at (14, 0, 5)
  // whichever way it faces.
  transform.SetPosition(PlayerPosition.Position() + kBesideOffset);
  transform.SetRotation(PlayerPosition.Rotation());
  transform.SetLocalScale(PlayerPosition.LocalScale());
}

void GameModeManager::CarExit() {
  if (auto* helper = engine::FindInScene::First<PlayerCarEnterExitHelper>()) helper->AfterExit();
}

void GameModeManager::InitializeData() { ApplyStoredController(controllerBtns.Get()); }

void GameModeManager::MobileTouchControl() { SetTouchControl(); }

void GameModeManager::MobileSteeringControl() { SetSteeringControl(); }

void GameModeManager::SetPauseButtonShown(bool shown) {
  // The handle points at the button component, so its owning object is switched to show or hide
  // it.
  if (engine::Button* button = pauseButton.Get()) button->Owner().SetActive(shown);
}

// Built once, on the first call, and then shared; GMLongDrive chains its own table to this one.
// The strings are what named messages, scene events and StartRoutine by name look up, so renaming
// "Timescalewait" or "loadLetter" here alone would break the calls that start them.
const engine::MethodTable& GameModeManager::ExposedMethods() const {
  static const engine::MethodTable table =
      engine::MethodTable(&SceneBehaviour::BaseMethods())
          .Method("CashUpdate", &GameModeManager::CashUpdate)
          .Method("PlayerCarBlast", &GameModeManager::PlayerCarBlast)
          // The rewards, as the rewarded ad's list and the reward buttons call them.
          .Method("SetRewardNbr", &GameModeManager::SetRewardNbr)
          .Method("RewardedAdSucess", &GameModeManager::RewardedAdSucess)
          .Routine("LoadScene", &GameModeManager::LoadScene)
          .Routine("Timescalewait", &GameModeManager::Timescalewait)
          .Routine("ShowWinPanel", &GameModeManager::ShowWinPanel)
          .Routine("TimeScaleWaitForWin", &GameModeManager::TimeScaleWaitForWin)
          .Routine("TimeScaleWaitForBlast", &GameModeManager::TimeScaleWaitForBlast)
          // The objective panel and the radio, as the scene's event lists call them.
          .Method("ObjectPanelOn", &GameModeManager::ObjectPanelOn)
          .Method("ShowObjective", &GameModeManager::ShowObjective)
          .Method("ObjectPanelOff", &GameModeManager::ObjectPanelOff)
          .Method("ChangeCarMusic", &GameModeManager::ChangeCarMusic)
          .Method("ResetCarMusicIcon", &GameModeManager::ResetCarMusicIcon)
          .Routine("loadLetter", &GameModeManager::loadLetter)
          .Routine("ObjectivePanelOff", &GameModeManager::ObjectivePanelOff);
  return table;
}

}  // namespace game
