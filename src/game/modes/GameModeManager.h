#pragma once
// What the two game-mode managers (GMOpenWorld, GMLongDrive) share: the scene's HUD, panels,
// cameras and player, the cash display and rewards, pause and resume with the time scale and
// the master volume, leaving the scene through the loading panel, the win, lose, wasted and
// blast sequences, the minimap and radio switches, placing the player, the driving-control
// and quality settings, the objective typewriter and the radio's station button. Each mode
// fills in the few points where it differs (the private hooks below, one per difference),
// and keeps its own static Instance.
//
// Choice: a pending pause freeze must not undo a later return to normal time. Every
// operation that sets the time scale back to 1 (Resume, Home, Restart, Next) also stops the
// pending "Timescalewait" routines, so a Resume within the pause's 0.3 s leaves the game
// running with the pause panel hidden, and a Home or Restart never stalls on the loading
// panel with the time frozen.
//
// Choice: for the same reason, the ways out of the current play (Home, Restart, Next) also
// end a pending blast sequence ("TimeScaleWaitForBlast"), whose freeze would otherwise come
// during the 7 s scene exit, or in the next level, and leave the game stuck at time scale 0.
// Resume leaves it running: the blast's wait only stands still while the game is paused.
//
// Choice: once the person has chosen to leave the scene (Home, Restart), nothing of the
// scene being left stops time or shows an end panel: the countdown and a pending blast end
// with the choice, and the win, lose, wasted and blast sequences and the pause's freeze do
// nothing from then on, so the 7 s way out always runs to the next scene.
//
// Choice: every end of a mission (the win, the lose panel, the wasted panel, the blast's
// wasted panel) ends the mission countdown too, so that a countdown resumed late cannot
// fail a mission that has already ended (see LevelTimer).

#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/routine/TimedRoutine.h"
#include "engine/scene/SceneBehaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Widgets.h"

#include <string>
#include <vector>

namespace game {

class GameModeManager : public engine::SceneBehaviour {
 public:
  // Set by the scene, in the editor's order (the long drive adds its own after these).
  engine::Handle<engine::Text> Dialogue;
  engine::Handle<engine::Button> carEnterBtn;
  engine::Handle<engine::Button> carExitBtn;
  engine::Handle<engine::Button> pauseButton;
  engine::Handle<engine::Button> doubleCashButton;
  engine::Handle<engine::SceneObject> vehicleCamera;  // carries the FollowCamera
  engine::Handle<engine::SceneObject> playerCamera;
  engine::Handle<engine::SceneObject> vehicleCanvas;  // in-car HUD
  engine::Handle<engine::SceneObject> winPanel;
  engine::Handle<engine::SceneObject> pausePanel;
  engine::Handle<engine::SceneObject> loosePanel;
  engine::Handle<engine::SceneObject> wastedPanel;
  engine::Handle<engine::SceneObject> objectivePanel;  // child 2 holds its OK button
  engine::Handle<engine::SceneObject> timerBg;
  engine::Handle<engine::SceneObject> miniMapBg;
  engine::Handle<engine::SceneObject> miniMap;  // child 0's child 1 is the map image
  engine::Handle<engine::Text> cashText;
  engine::Handle<engine::SceneObject> cashBg;
  engine::Handle<engine::SceneObject> safetyBtns;
  engine::Handle<engine::SceneObject> loading;
  engine::Handle<engine::SceneObject> player;
  engine::Handle<engine::SceneObject> controllerBtns;   // child 0 touch, child 1 wheel; marks on child 0
  engine::Handle<engine::CanvasGroup> inventoryCanvas;  // on-foot HUD
  engine::Handle<engine::AudioSource> carMusicAudioSource;
  std::vector<engine::AudioClip> carMusicsList;
  engine::Handle<engine::Image> carMusicBtnImage;
  engine::Sprite musicMuteSprite;
  engine::Sprite musicUnMuteSprite;

 private:
  // The radio position: 0 to n - 1 the station last selected, n (the clips' count) off; 0 in
  // every newly loaded scene.
  int carMusic = 0;
  int RewardNbr = 0;  // what the next rewarded ad pays; kept after a payout
  bool leaving_ = false;  // Home or Restart has started the way out of the scene

 public:
  engine::Handle<engine::AudioSource> getRewardSound;
  engine::Handle<engine::AudioSource> typingSound;

  // The start steps, before the first frame.
  void Start() override;
  // The quality step: the stored quality level applied on every GUI event.
  void OnGui() override;

  // Cash and rewards.
  void CashUpdate();
  void AddCash(int cashAmount);
  void SetRewardNbr(int rewardNbr);
  // 0: safety period; 1: the mission cash again; 2: 500 cash; anything else: nothing.
  void RewardedAdSucess();
  void DoubleCashReward();

  void ShowInterstitialAd();

  // Pause, resume and leaving the scene.
  void Pause();
  void GamePause();
  void Resume();
  void Home();
  void Restart();
  void Next();

  // Mission end.
  void ActivityCompleted(float time);
  void ActivityFailed();
  void PlayerWasted();
  void PlayerCarBlast();

  void MiniMapOn();
  void MiniMapOff();
  void CarMusicOn();
  void CarMusicOff();
  // The player stands 4 along world x from `PlayerPosition`, turned as it is, at its scale.
  void SetPlayerPositionAndRotation(const engine::Transform& PlayerPosition);
  void CarExit();

  // The objective panel: shown with its OK button locked; the objective typed in (a typing
  // still running goes on beside the new one); closed 1 s after its OK button.
  void ObjectPanelOn();
  void ShowObjective(std::string _dialouge);
  void ObjectPanelOff();

  // The radio button: the next station, or off after the last; with no stations it does
  // nothing but warn.
  void ChangeCarMusic();
  void ResetCarMusicIcon();

  // Driving controls.
  void InitializeData();
  void MobileTouchControl();
  void MobileSteeringControl();

  // Timed routines; all waits are in scaled seconds.
  engine::TimedRoutine LoadScene(std::string sceneName);
  engine::TimedRoutine Timescalewait();
  engine::TimedRoutine ShowWinPanel(float time);
  engine::TimedRoutine TimeScaleWaitForWin();
  engine::TimedRoutine TimeScaleWaitForBlast();
  // The objective typed one UTF-16 code unit every 0.04 s after 1 s; then its OK button unlocks.
  engine::TimedRoutine loadLetter(std::string sentence);
  // 1 s later: the in-car HUD, the countdown resumed, the panel hidden.
  engine::TimedRoutine ObjectivePanelOff();

  const engine::MethodTable& ExposedMethods() const override;

 protected:
  // The typewriters' typing: `text` emptied, then after 1 s the sentence typed into it one
  // UTF-16 code unit every 0.04 s with the typing sound playing, and left whole once typed.
  // Without a text the same time passes and the sound plays.
  engine::TimedRoutine TypeSentence(engine::Handle<engine::Text> text, std::string sentence);
  // The typewriters' sound: restarted when the typing begins, stopped when it ends.
  void RestartTypingSound();
  void StopTypingSound();

 private:
  // Time scale 1, with any pending pause freeze dropped.
  void BackToNormalTime();
  // Time scale 1, with every pending freeze dropped (the pause's and the blast's) and the
  // mission countdown ended.
  void LeaveCurrentPlay();
  // The same, for good: the scene is being left.
  void LeaveScene();
  void SetPauseButtonShown(bool shown);
  void StopCarMusic();
  // The scene's mission countdown, if any, stopped until the next level starts.
  void EndMissionCountdown();

  // Where the two modes differ, one hook per difference; each mode defines all of them in
  // one place.
  // The scene that Restart loads.
  virtual std::string RestartSceneName() const = 0;
  // First of the start steps.
  virtual void BeforeStartSteps() = 0;
  // Start steps, between the pause button and the cash background.
  virtual void StartStepsModeButtons() = 0;
  // First step of Pause, before the interstitial.
  virtual void BeforePauseSteps() = 0;
  // Resume, Home, Restart: right after the time scale is back at 1.
  virtual void AfterTimeRestored() = 0;
  // Last step of Next.
  virtual void NextLevelSteps() = 0;
  // ShowWinPanel: after the win panel shows, before the volume rule starts.
  virtual void WinPanelSteps() = 0;
  // TimeScaleWaitForBlast: at once, before its 5 s wait.
  virtual void BlastStarted() = 0;
  // TimeScaleWaitForBlast: after the wasted panel, before the time scale goes to 0.
  virtual void BlastPanelShown() = 0;
};

}  // namespace game
