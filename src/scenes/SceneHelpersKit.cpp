/*
 * Adds small self-running helpers to a game scene whose canvas is already built. The two public
 * functions each call a list of builders: both scenes get the joystick and the environment, and
 * the desert drive also gets its activities, heat haze, windmill and rest stop. Several builders
 * share one pattern: they create an object hidden and bind its SetActive, through a Handle, to the
 * events of a game component, so that after the build those events alone show and hide it. The
 * builders do not depend on each other.
 */
#include "scenes/SceneHelpersKit.h"

#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchTargets.h"
#include "engine/ui/Widgets.h"
#include "game/player/TouchJoystick.h"
#include "game/scene/Activity.h"
#include "game/scene/AnimationEventCalling.h"
#include "game/scene/EnvActivator.h"
#include "game/scene/TriggerController.h"
#include "game/scene/UVscroll.h"
#include "scenes/SceneKit.h"
#include "scenes/WorldKit.h"

#include <array>
#include <string>
#include <vector>

namespace scenes {

namespace {

using engine::Handle;

// The base's rectangle, laid out from the canvas's centre (UI y up), and the handle at rest
// on it; the handle takes the touches over the whole base.
void AddJoystick(engine::SceneObject& canvas) {
  // The joystick belongs under the on-foot HUD, so it shows and hides together with it; without
  // that HUD none is made.
  engine::SceneObject* onFoot = canvas.FindChild("InventoryCanvas");
  if (!onFoot) {
    engine::Log::Error("scene data: no InventoryCanvas under {} for the joystick", canvas.Path());
    return;
  }
  const glm::vec2 screen(static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height()));
  // Converts from pixels counted from the top-left corner to an offset from the screen's centre,
  // with y turned upwards. On a 1920 x 1080 screen (200, 880) becomes (200 - 960, 540 - 880) =
  // (-760, -340).
  const glm::vec2 centre(kJoystickCentre.x - screen.x * 0.5f, screen.y * 0.5f - kJoystickCentre.y);
  engine::SceneObject& base = MakeImage(*onFoot, "Joystick", engine::Sprite{"joystick_base"}).Owner();
  base.AddComponent<engine::RectTransform>(centre, glm::vec2(kJoystickBaseSize));
  engine::SceneObject& handle = MakeImage(base, "Handle", engine::Sprite{"joystick_handle"}).Owner();
  handle.AddComponent<engine::RectTransform>(glm::vec2(0.0f), glm::vec2(kJoystickHandleSize));
  const float half = kJoystickBaseSize * 0.5f;
  // Touch area in top-left pixels, unlike the RectTransform above. With half = 120 it starts at
  // (80, 760) and spans 240 each way, so a press up to x 320 and y 1000 takes the handle although
  // its image is only 100 wide.
  handle.AddComponent<engine::ScreenRect>(kJoystickCentre.x - half, kJoystickCentre.y - half, kJoystickBaseSize,
                                          kJoystickBaseSize);
  handle.AddComponent<game::TouchJoystick>().canvas = canvas.GetComponent<engine::Canvas>();
}

// "Environment" (hidden in the scene, with its decoration roots) and the object that
// switches it on as the scene starts.
void AddEnvironment(engine::Scene& scene, const std::vector<const char*>& parts) {
  engine::SceneObject& env = scene.CreateObject("Environment");
  env.SetActive(false);
  for (const char* part : parts) env.CreateChild(part);
  // The activator is an object of its own, outside the hidden root, so it stays active while
  // "Environment" is off.
  scene.CreateObject("EnvActivator").AddComponent<game::EnvActivator>().Env = env;
}

struct ActivityText {
  const char* info;        // shown as the activity begins
  const char* after_cut;   // shown when its cut-scene ends
};
constexpr std::array<ActivityText, 4> kActivityTexts = {{
    {"Drive to the first fuel station.", "The road is open. Keep going."},
    {"Fill the tank before the desert.", "Keep an eye on the fuel gauge."},
    {"Refuel at the station to go on.", "Fuel up, then drive on."},
    {"Drive on to the oasis.", "The oasis is just ahead."},
}};
// The goal marker shows this long after the activity begins.
constexpr float kGoalMarkerDelay = 6.0f;

// Puts an Activity on each child of the manager's activities root, which must be set by now;
// without it nothing is added. The texts go through the manager's ShowInfo, while the marker is
// switched directly.
void AddActivities(game::GMLongDrive& manager) {
  engine::SceneObject* activities = manager.activities.Get();
  if (!activities) return;
  const Handle<game::GMLongDrive> target(manager);
  for (int i = 0; i < activities->ChildCount(); ++i) {
    engine::SceneObject& object = *activities->Child(i);
    // The texts repeat when there are more than four activities: the fifth, i = 4, takes entry 0
    // again, and the index stays in range for any count.
    const ActivityText& text = kActivityTexts[static_cast<size_t>(i) % kActivityTexts.size()];
    game::Activity& activity = object.AddComponent<game::Activity>();
    activity.afterDelayTimer = kGoalMarkerDelay;
    activity.OnInit.AddSceneListener(target, &game::GMLongDrive::ShowInfo, std::string(text.info));
    engine::SceneObject& marker = object.CreateChild("GoalMarker");
    marker.SetActive(false);
    // Bound to the delayed event, not to OnInit, so the player reads the info text first and sees
    // the marker after kGoalMarkerDelay.
    activity.afterDelay.AddSceneListener(Handle<engine::SceneObject>(marker), &engine::SceneObject::SetActive, true);
    activity.callAfterCutScene.AddSceneListener(target, &game::GMLongDrive::ShowInfo, std::string(text.after_cut));
  }
}

void AddHeatHaze(engine::Scene& scene) {
  engine::SceneObject* road = scene.FindPath("Road");
  // A scene without a road simply goes without the haze.
  if (!road) return;
  // Made a child of the road so that it keeps to the road's place.
  engine::SceneObject& haze = road->CreateChild("HeatHaze");
  haze.AddComponent<engine::Renderer>(std::vector<engine::Material>{engine::Material("heat_haze")});
  haze.AddComponent<game::UVscroll>();
}

// A 4 s turn: the lamp lights at its start, the creak plays 1 s in, the lamp goes out at 2 s.
void AddWindmill(engine::Scene& scene) {
  engine::SceneObject& mill = scene.CreateObject("Windmill");
  mill.GetTransform().SetLocalPosition(glm::vec3(-20.0f, 0.0f, 30.0f));
  engine::SceneObject& lamp = mill.CreateChild("Lamp");
  lamp.SetActive(false);
  engine::AudioSource& creak = mill.CreateChild("Creak").AddComponent<engine::AudioSource>(
      engine::AudioClip{"windmill_creak", 0.8});
  // Each event pairs a time within the clip with a name held as plain text, so the compiler will
  // not catch a misspelt one. The times must stay within the clip's length of 4 s.
  const engine::AnimationClip turn{"Turn", 4.0, true,
                                   {{0.0, "EventOnStartAnimation"},
                                    {1.0, "EventafterStartEventAnimation"},
                                    {2.0, "EventOnEndAnimation"}}};
  // The name to play has to equal the clip's own name, "Turn".
  mill.AddComponent<engine::Animator>(std::vector<engine::AnimationClip>{turn}).playOnStart = "Turn";
  game::AnimationEventCalling& relay = mill.AddComponent<game::AnimationEventCalling>();
  const Handle<engine::SceneObject> lampHandle(lamp);
  // The lamp is switched by two separate events: moving the end event from 2.0 to 3.0 would keep
  // it lit for three of the four seconds.
  relay.onStartAnim.AddSceneListener(lampHandle, &engine::SceneObject::SetActive, true);
  relay.afterStartEvent.AddSceneListener(Handle<engine::AudioSource>(creak), &engine::AudioSource::Play);
  relay.OnEndAnim.AddSceneListener(lampHandle, &engine::SceneObject::SetActive, false);
}

// Beside the player's start, off the road: its sign shows while the player stands inside.
void AddRestStop(engine::Scene& scene) {
  engine::SceneObject& zone = MakeZone(scene, "RestStop", glm::vec3(14.0f, 0.0f, 10.0f), glm::vec3(6.0f, 4.0f, 6.0f));
  engine::SceneObject& sign = zone.CreateChild("Sign");
  // Hidden at first, because the player starts outside the zone.
  sign.SetActive(false);
  const Handle<engine::SceneObject> signHandle(sign);
  game::TriggerController& relay = zone.AddComponent<game::TriggerController>();
  relay.TriggerEnter.AddSceneListener(signHandle, &engine::SceneObject::SetActive, true);
  // Repeats what entering did: it changes nothing for a sign already shown, but brings it back if
  // something else hid it while the player stood inside.
  relay.TriggerStay.AddSceneListener(signHandle, &engine::SceneObject::SetActive, true);
  relay.TriggerExit.AddSceneListener(signHandle, &engine::SceneObject::SetActive, false);
}

}  // namespace

void AddOpenWorldHelpers(engine::Scene& scene, game::GMOpenWorld&, engine::SceneObject& canvas) {
  AddJoystick(canvas);
  AddEnvironment(scene, {"Trees", "Buildings"});
}

// The manager is needed only for the activities; the haze looks up "Road" by its path, so the road
// has to be built before this call.
void AddDesertDriveHelpers(engine::Scene& scene, game::GMLongDrive& manager, engine::SceneObject& canvas) {
  AddJoystick(canvas);
  AddEnvironment(scene, {"Cacti", "Rocks"});
  AddActivities(manager);
  AddHeatHaze(scene);
  AddWindmill(scene);
  AddRestStop(scene);
}

}  // namespace scenes
