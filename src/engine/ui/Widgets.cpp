/*
 * Holds the widgets' state changes and the walks up the parents that decide input, opacity and
 * canvas membership. Setters do nothing when the value stays the same. Text and button changes
 * reach the engine's observers only in a live scene, while a slider invokes its own event in
 * either case.
 */
#include "engine/ui/Widgets.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace engine {

namespace {
bool InLiveScene(const Component& c) { return c.Owner().GetScene().IsLive(); }
}  // namespace

Camera* Canvas::WorldCamera() const { return world_camera_.Get(); }
void Canvas::SetWorldCamera(Camera* camera) { world_camera_ = Handle<Camera>(camera); }

void Text::SetValue(std::string_view text) {
  if (text == text_) return;
  text_.assign(text);
  if (InLiveScene(*this)) Engine::Current().Notify([&](EngineObserver& o) { o.OnTextChanged(*this); });
}

void Slider::SetValue(float value) {
  const float clamped = std::clamp(value, min_, max_);
  if (clamped == value_) return;
  value_ = clamped;
  OnValueChanged.Invoke(value_);
}

void Slider::SetMax(float max) {
  // Written as a negation so that a NaN maximum is refused too. With `max_` never below `min_`,
  // the clamp in SetValue stays well defined.
  if (!(max >= min_)) return;
  max_ = max;
  // Clamps the current value again: with a minimum of 0 and a value of 8, a new maximum of 5 sets
  // it to 5 and fires OnValueChanged; a higher maximum fires nothing.
  SetValue(value_);
}

void Button::SetInteractable(bool interactable) {
  if (interactable == interactable_) return;
  interactable_ = interactable;
  if (InLiveScene(*this)) Engine::Current().Notify([&](EngineObserver& o) { o.OnInteractableChanged(*this); });
}

std::string Button::WhyNotPressable() const {
  const SceneObject& o = Owner();
  if (!o.ActiveInHierarchy()) return "it is hidden";
  if (!interactable_) return "it is not interactable";
  if (!TakesInput(o)) return "its panel does not take input";
  return {};
}

std::string Button::Tap() {
  // The reason is settled before the click runs, so a handler that hides or disables the button
  // still yields an empty result.
  std::string why = WhyNotPressable();
  if (why.empty()) OnClick.Invoke();
  return why;
}

bool TakesInput(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    if (const auto* group = o->GetComponent<CanvasGroup>(); group && !group->BlocksInput()) return false;
  }
  return true;
}

float EffectiveAlpha(const SceneObject& object) {
  float alpha = 1.0f;
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    // Nested groups multiply: 0.5 inside 0.5 gives 0.25.
    if (const auto* group = o->GetComponent<CanvasGroup>()) alpha *= group->Alpha();
  }
  return alpha;
}

bool IsUi(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    if (o->GetComponent<Canvas>()) return true;
  }
  return false;
}

}  // namespace engine
