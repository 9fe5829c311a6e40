#pragma once
// The part of the screen that turns the on-foot camera: a UI object beneath every control
// (the joystick and the buttons, drawn above it, keep their own touches), usually the whole
// screen. A press there and its drags turn the CharacterCamera by the finger's movement
// since the last point; nothing happens while that camera is not shown (in a car). A touch
// that loses its release (the application losing focus, the pad disabled) is dropped: the
// next drag waits for a new press.

#include "engine/core/Handle.h"
#include "engine/scene/SceneBehaviour.h"
#include "platform/character/CharacterCamera.h"

#include <glm/glm.hpp>

namespace platform {

class CharacterLookPad : public engine::SceneBehaviour {
 public:
  engine::Handle<CharacterCamera> camera;

  void OnPointerDown(const engine::PointerEvent& event) override;
  void OnPointerDrag(const engine::PointerEvent& event) override;
  void OnPointerUp(const engine::PointerEvent& event) override;
  void OnFocusChanged(bool has_focus) override;
  void OnDisabled() override { pressed_ = false; }

 private:
  bool pressed_ = false;
  glm::vec2 last_{0.0f};
};

}  // namespace platform
