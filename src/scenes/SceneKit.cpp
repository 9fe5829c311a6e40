/*
 * Builds pieces of a scene's UI by creating a named object under a scene or a parent, attaching
 * components to it, and returning a reference to whichever of the two the caller goes on to
 * configure. Larger pieces are made from smaller ones: a button's label comes from MakeText and
 * its mark from MakeImage. Creation order matters, because it decides each child's index, and the
 * two kinds of button differ in just that.
 */
#include "scenes/SceneKit.h"

namespace scenes {

engine::SceneObject& MakeCanvas(engine::Scene& scene, std::string name) {
  engine::SceneObject& canvas = scene.CreateObject(std::move(name));
  canvas.AddComponent<engine::Canvas>();
  return canvas;
}

engine::SceneObject& MakePanel(engine::SceneObject& parent, std::string name, bool shown) {
  engine::SceneObject& panel = parent.CreateChild(std::move(name));
  panel.SetActive(shown);
  return panel;
}

engine::SceneObject& MakeFullScreenPanel(engine::SceneObject& parent, std::string name, bool shown) {
  engine::SceneObject& panel = MakePanel(parent, std::move(name), shown);
  panel.AddComponent<engine::TouchTarget>();
  return panel;
}

engine::Text& MakeText(engine::SceneObject& parent, std::string name, std::string text) {
  return parent.CreateChild(std::move(name)).AddComponent<engine::Text>(std::move(text));
}

engine::Image& MakeImage(engine::SceneObject& parent, std::string name, std::optional<engine::Sprite> sprite) {
  return parent.CreateChild(std::move(name)).AddComponent<engine::Image>(std::move(sprite));
}

engine::Button& MakeButton(engine::SceneObject& parent, std::string name, std::string label) {
  engine::SceneObject& object = parent.CreateChild(std::move(name));
  object.AddComponent<engine::Image>();
  engine::Button& button = object.AddComponent<engine::Button>();
  // The label is child 0 although it is created last: Image and Button are components of the
  // button's own object and take no child index.
  MakeText(object, "Label", std::move(label));
  return button;
}

engine::SceneObject& MakeMark(engine::SceneObject& button, bool shown) {
  // Owner() leads from the Image back to the object carrying it, since visibility is set on the
  // object.
  engine::SceneObject& mark = MakeImage(button, "Mark", engine::Sprite{"Tick"}).Owner();
  mark.SetActive(shown);
  return mark;
}

engine::Button& MakeMarkFirstButton(engine::SceneObject& parent, std::string name, std::string label, bool marked) {
  engine::SceneObject& object = parent.CreateChild(std::move(name));
  object.AddComponent<engine::Image>();
  engine::Button& button = object.AddComponent<engine::Button>();
  // The mark must be created before the label; swapping these two calls would give the label index
  // 0, as in MakeButton.
  MakeMark(object, marked);
  MakeText(object, "Label", std::move(label));
  return button;
}

engine::Slider& MakeSlider(engine::SceneObject& parent, std::string name, float min, float max, float value) {
  return parent.CreateChild(std::move(name)).AddComponent<engine::Slider>(min, max, value);
}

engine::AudioSource& MakeAudio(engine::SceneObject& parent, std::string name, std::string clip,
                               double length_seconds, bool play_on_start, bool loop) {
  return parent.CreateChild(std::move(name))
      .AddComponent<engine::AudioSource>(engine::AudioClip{std::move(clip), length_seconds}, play_on_start, loop);
}

void OnClickSetActive(engine::Button& button, engine::SceneObject& target, bool active) {
  // The value of active is bound here, so each click passes the same one. The button does not
  // toggle: opening and closing a panel takes two buttons.
  button.OnClick.AddSceneListener(engine::Handle<engine::SceneObject>(&target), &engine::SceneObject::SetActive,
                                  active);
}

}  // namespace scenes
