#pragma once
// What the editor does when it lays out a scene's UI, in a few calls: canvases, panels,
// texts, images, buttons with their labels, sliders, and the wiring of a control to an
// operation. Names are readable and unique enough for the player's scripts.

#include "engine/audio/AudioSource.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/TouchTargets.h"
#include "engine/ui/Widgets.h"

#include <optional>
#include <string>

namespace scenes {

engine::SceneObject& MakeCanvas(engine::Scene& scene, std::string name = "Canvas");
// An empty UI object (a panel, a group, a mark), shown or hidden.
engine::SceneObject& MakePanel(engine::SceneObject& parent, std::string name, bool shown = true);
// A panel over the whole screen (a dialog, the loading panel): while shown it takes every
// touch, so the controls drawn beneath it get none.
engine::SceneObject& MakeFullScreenPanel(engine::SceneObject& parent, std::string name, bool shown = true);
engine::Text& MakeText(engine::SceneObject& parent, std::string name, std::string text = {});
engine::Image& MakeImage(engine::SceneObject& parent, std::string name, std::optional<engine::Sprite> sprite = {});
// A button whose first child, "Label", carries its text.
engine::Button& MakeButton(engine::SceneObject& parent, std::string name, std::string label);
// A selection mark: the tick shown on the selected one of a group of buttons.
engine::SceneObject& MakeMark(engine::SceneObject& button, bool shown);
// A button whose mark comes first (child 0) and its label, "Label", after it.
engine::Button& MakeMarkFirstButton(engine::SceneObject& parent, std::string name, std::string label, bool marked);
engine::Slider& MakeSlider(engine::SceneObject& parent, std::string name, float min = 0, float max = 1,
                           float value = 1);
engine::AudioSource& MakeAudio(engine::SceneObject& parent, std::string name, std::string clip,
                               double length_seconds, bool play_on_start = false, bool loop = false);

// Scene wiring of a button to an operation of `target`, optionally with a fixed argument.
template <typename T>
void OnClick(engine::Button& button, T& target, void (T::*method)()) {
  button.OnClick.AddSceneListener(engine::Handle<T>(&target), method);
}
template <typename T, typename A, typename V>
void OnClick(engine::Button& button, T& target, void (T::*method)(A), V argument) {
  button.OnClick.AddSceneListener(engine::Handle<T>(&target), method, argument);
}
// A button that shows or hides an object (a dialog's cancel button, a panel's close button).
void OnClickSetActive(engine::Button& button, engine::SceneObject& target, bool active);

}  // namespace scenes
