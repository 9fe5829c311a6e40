/*
 * Creates the objects the two game scenes have in common and stores handles to them in the
 * manager's public fields, which is how the manager later reaches its HUD, panels, cameras and
 * player. Clicks travel the other way: the buttons bound here call operations of the base
 * GameModeManager, so one set of builders serves both scenes' managers. The scene passes in the
 * manager and calls the builders one by one. Within the canvas the HUD has to come before the
 * panels, because the win panel's NEXT button refers to the pause button that the HUD stores.
 */
#include "scenes/GameModeScene.h"

#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "platform/character/OnFootCharacter.h"
#include "engine/ui/Widgets.h"
#include "scenes/SceneKit.h"

#include <string>
#include <utility>

namespace scenes {

namespace {

using Manager = game::GameModeManager;

// Both icons are used twice, on the radio button when it is built and in the manager's sprite
// fields, so one definition keeps the button's first picture equal to the one the manager holds.
const engine::Sprite kMusicMuteSprite{"music_mute"};
const engine::Sprite kMusicUnMuteSprite{"music_unmute"};

// Takes only operations without an argument. A button that has to pass a value, such as the reward
// numbers, calls OnClick directly. The operation is a member of the base class, so it must not be
// one that exists in a single game mode.
engine::Button& MakeManagerButton(engine::SceneObject& parent, std::string name, std::string label,
                                  Manager& manager, void (Manager::*operation)()) {
  engine::Button& button = MakeButton(parent, std::move(name), std::move(label));
  OnClick(button, manager, operation);
  return button;
}

// Fills the manager's HUD fields from top to bottom of the canvas. Children are created in the
// order the header lists, so a new element belongs where that order leaves the others in place.
void BuildHud(engine::SceneObject& canvas, Manager& manager, const HudLayout& layout) {
  // Shown by the start steps.
  engine::Button& pause = MakeManagerButton(canvas, "PauseButton", "PAUSE", manager, &Manager::Pause);
  // The manager's field holds the Button, while visibility belongs to the object that owns it,
  // hence the detour through Owner() here and for the car buttons.
  pause.Owner().SetActive(false);
  manager.pauseButton = pause;

  engine::SceneObject& cashBg = MakePanel(canvas, "CashBg", false);
  manager.cashBg = cashBg;
  manager.cashText = MakeText(cashBg, "CashText");

  // The rewarded-ad buttons choose what the next rewarded ad pays.
  engine::SceneObject& safety = MakePanel(canvas, "SafetyButtons", layout.safety_buttons_shown);
  manager.safetyBtns = safety;
  // Without this button FreeCashButton becomes the first child instead of the second, so the
  // buttons are best found by name. BuildOpenWorldLevels looks up "SafetyButton" and throws if it
  // is absent, so the open world needs this option on.
  if (layout.safety_period_button) {
    OnClick(MakeButton(safety, "SafetyButton", "SAFETY 60 S"), manager, &Manager::SetRewardNbr, 0);
  }
  // The reward number must match the label: 0 is the safety period, 1 the doubled cash on the win
  // panel and 2 the 500 cash offered here.
  OnClick(MakeButton(safety, "FreeCashButton", "+500 CASH"), manager, &Manager::SetRewardNbr, 2);

  engine::SceneObject& timerBg = MakePanel(canvas, "TimerBg", false);
  // BuildOpenWorldLevels finds this text by its name to connect the level timer, so a rename has
  // to be made in both places.
  MakeText(timerBg, "TimerText", "00:00");
  manager.timerBg = timerBg;

  // Both shown by the start steps.
  manager.miniMapBg = MakePanel(canvas, "MiniMapBg", false);
  engine::SceneObject& miniMap = MakePanel(canvas, "MiniMap", false);
  engine::SceneObject& frame = MakePanel(miniMap, "MapFrame");
  MakeImage(frame, "MapMask", engine::Sprite{"minimap_mask"});
  MakeImage(frame, "MapImage", engine::Sprite{"minimap"});
  manager.miniMap = miniMap;

  // In-car HUD, shown while driving.
  engine::SceneObject& vehicle = MakePanel(canvas, "VehicleCanvas", false);
  manager.vehicleCanvas = vehicle;
  engine::Button& exit = MakeButton(vehicle, "CarExitButton", "EXIT CAR");
  // Hidden separately from its panel: showing VehicleCanvas brings up the radio button but not
  // this one, which has to be switched on itself. No click action is bound here.
  exit.Owner().SetActive(false);
  manager.carExitBtn = exit;
  // The radio button steps through the stations and off.
  engine::Button& radio = MakeManagerButton(vehicle, "RadioButton", "RADIO", manager, &Manager::ChangeCarMusic);
  // The icon is the Image on the button's own object, so this relies on MakeButton putting one
  // there.
  engine::Image* radioImage = radio.Owner().GetComponent<engine::Image>();
  radioImage->SetSprite(kMusicUnMuteSprite);
  manager.carMusicBtnImage = radioImage;

  // On-foot HUD, faded while driving.
  engine::SceneObject& onFoot = MakePanel(canvas, "InventoryCanvas");
  // The manager gets the CanvasGroup and not the panel object, unlike vehicleCanvas, because this
  // HUD is faded as a whole instead of being switched off.
  manager.inventoryCanvas = onFoot.AddComponent<engine::CanvasGroup>();
  engine::Button& enter = MakeButton(onFoot, "CarEnterButton", "ENTER CAR");
  enter.Owner().SetActive(false);
  manager.carEnterBtn = enter;
}

// Needs BuildHud to have run on the same manager. The four panels start hidden and come after the
// HUD on the canvas, so an open one covers it.
void BuildPanels(engine::SceneObject& canvas, Manager& manager) {
  engine::SceneObject& win = MakeFullScreenPanel(canvas, "WinPanel", false);
  manager.winPanel = win;
  MakeText(win, "WinTitle", "MISSION COMPLETE");
  MakeText(win, "ScoreText", "0");
  // Unlocked by the win's cash count when the panel shows (the open world's score counter).
  engine::Button& doubleCash = MakeButton(win, "DoubleCashButton", "DOUBLE CASH");
  doubleCash.SetInteractable(false);
  OnClick(doubleCash, manager, &Manager::SetRewardNbr, 1);
  manager.doubleCashButton = doubleCash;
  // The next level goes on in the same scene: the panel closes and the pause button is back.
  engine::Button& next = MakeManagerButton(win, "WinNextButton", "NEXT", manager, &Manager::Next);
  // These two actions are added to the Next operation already bound by MakeManagerButton, so one
  // click does all three.
  OnClickSetActive(next, win, false);
  OnClickSetActive(next, manager.pauseButton->Owner(), true);
  MakeManagerButton(win, "WinHomeButton", "HOME", manager, &Manager::Home);

  engine::SceneObject& lose = MakeFullScreenPanel(canvas, "LosePanel", false);
  manager.loosePanel = lose;
  MakeText(lose, "LoseTitle", "MISSION FAILED");
  MakeManagerButton(lose, "LoseRestartButton", "RESTART", manager, &Manager::Restart);
  MakeManagerButton(lose, "LoseHomeButton", "HOME", manager, &Manager::Home);

  engine::SceneObject& wasted = MakeFullScreenPanel(canvas, "WastedPanel", false);
  manager.wastedPanel = wasted;
  MakeText(wasted, "WastedTitle", "WASTED");
  MakeManagerButton(wasted, "WastedRestartButton", "RESTART", manager, &Manager::Restart);
  MakeManagerButton(wasted, "WastedHomeButton", "HOME", manager, &Manager::Home);

  // The objective typewriter opens it and binds its OK button (child 2).
  engine::SceneObject& objective = MakeFullScreenPanel(canvas, "ObjectivePanel", false);
  manager.objectivePanel = objective;
  // The title is child 0, the dialogue child 1 and the OK button child 2. Anything inserted before
  // the button would shift it away from the index the typewriter uses.
  MakeText(objective, "ObjectiveTitle", "OBJECTIVE");
  manager.Dialogue = MakeText(objective, "Dialogue");
  MakeManagerButton(objective, "ObjectiveOkButton", "OK", manager, &Manager::ObjectPanelOff);
}

}  // namespace

// The sounds hang under the manager's own object, so it must already be in the scene. The station
// list is filled before the radio is created, since the radio takes its first clip from the front
// of that list, which must not be empty.
void BuildManagerSounds(Manager& manager) {
  engine::SceneObject& object = manager.Owner();
  manager.getRewardSound = MakeAudio(object, "RewardSound", "reward_coins", 1.5);
  manager.typingSound = MakeAudio(object, "TypingSound", "typing_loop", 4.0, false, true);
  manager.carMusicsList = {
      engine::AudioClip{"radio_station_1", 180.0},
      engine::AudioClip{"radio_station_2", 200.0},
      engine::AudioClip{"radio_station_3", 160.0},
  };
  engine::AudioSource& radio = object.CreateChild("CarRadio").AddComponent<engine::AudioSource>(
      manager.carMusicsList.front(), false, true);
  manager.carMusicAudioSource = radio;
  manager.musicMuteSprite = kMusicMuteSprite;
  manager.musicUnMuteSprite = kMusicUnMuteSprite;
}

// The capsule's centre is at half its height, 1.8 / 2 = 0.9, which puts its lower end at the
// origin and lets `position` be a point on the ground. The animator's seven layers are numbered 0
// to 6, so fewer would leave out the holding pose.
engine::SceneObject& BuildPlayer(engine::Scene& scene, Manager& manager, const glm::vec3& position) {
  engine::SceneObject& player = scene.CreateObject("Player");
  player.SetTag("Player");
  player.GetTransform().SetLocalPosition(position);
  // Feet at the object's origin; it walks upright, so its rotation stays frozen.
  player.AddComponent<engine::CapsuleCollider>(0.35f, 1.8f).SetCenter(glm::vec3(0.0f, 0.9f, 0.0f));
  player.AddComponent<engine::PhysicsBody>(70.0f).SetConstraints(engine::BodyConstraints::FreezeRotation);
  player.AddComponent<platform::OnFootCharacter>();
  // Layer 6 carries the arms' holding pose of a picked-up item.
  player.AddComponent<engine::Animator>(std::vector<engine::AnimationClip>{}, 7);
  // Model has to remain the player's first child and Body the first child of Model, since the body
  // parts are defined by that place. Add further children of the player after them.
  engine::SceneObject& body = player.CreateChild("Model").CreateChild("Body");
  body.CreateChild("Skeleton");
  body.CreateChild("BodyMesh").AddComponent<engine::Renderer>();
  body.CreateChild("HeadMesh").AddComponent<engine::Renderer>();
  manager.player = player;
  return player;
}

// Both objects carry the same tag, so code that switches views has to leave just one of them
// active. The follow camera is returned without a target: the scene sets its followedVehicle once
// the car exists.
platform::FollowCamera& BuildCameras(engine::Scene& scene, Manager& manager) {
  // The player starts on foot.
  engine::SceneObject& vehicleCamera = scene.CreateObject("VehicleCamera");
  vehicleCamera.SetActive(false);
  // Whichever of the two is shown is the main camera.
  vehicleCamera.SetTag("MainCamera");
  vehicleCamera.AddComponent<engine::Camera>();
  platform::FollowCamera& follow = vehicleCamera.AddComponent<platform::FollowCamera>();
  manager.vehicleCamera = vehicleCamera;
  engine::SceneObject& playerCamera = scene.CreateObject("PlayerCamera");
  playerCamera.SetTag("MainCamera");
  playerCamera.AddComponent<engine::Camera>();
  manager.playerCamera = playerCamera;
  return follow;
}

// Kept apart from BuildGameModeCanvas so that the scene can add its own panels in between, as
// later children of the canvas cover earlier ones.
engine::SceneObject& BuildPausePanel(engine::SceneObject& canvas, Manager& manager) {
  engine::SceneObject& pause = MakeFullScreenPanel(canvas, "PausePanel", false);
  manager.pausePanel = pause;
  MakeText(pause, "PauseTitle", "PAUSED");
  MakeManagerButton(pause, "ResumeButton", "RESUME", manager, &Manager::Resume);
  MakeManagerButton(pause, "PauseRestartButton", "RESTART", manager, &Manager::Restart);
  MakeManagerButton(pause, "PauseHomeButton", "HOME", manager, &Manager::Home);
  // Driving controls: child 0 touch, child 1 steering wheel; the start steps set the marks.
  engine::SceneObject& controls = MakePanel(pause, "ControllerButtons");
  OnClick(MakeMarkFirstButton(controls, "TouchButton", "TOUCH", true), manager, &Manager::MobileTouchControl);
  OnClick(MakeMarkFirstButton(controls, "SteeringWheelButton", "STEERING WHEEL", true), manager,
          &Manager::MobileSteeringControl);
  manager.controllerBtns = controls;
  return pause;
}

// The order of the two calls matters twice: BuildPanels reads the pause button stored by BuildHud,
// and the panels must lie above the HUD. The pause panel is left to the caller.
engine::SceneObject& BuildGameModeCanvas(engine::Scene& scene, Manager& manager, const HudLayout& layout) {
  engine::SceneObject& canvas = MakeCanvas(scene);
  BuildHud(canvas, manager, layout);
  BuildPanels(canvas, manager);
  return canvas;
}

}  // namespace scenes
