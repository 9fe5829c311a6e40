/*
 * Turns successive pointer positions into differences for the camera's Drag, from a press until
 * its release or a loss of focus.
 */
#include "platform/character/CharacterLookPad.h"

#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"

namespace platform {

void CharacterLookPad::OnPointerDown(const engine::PointerEvent& event) {
  pressed_ = true;
  last_ = glm::vec2(event.x, event.y);
}

void CharacterLookPad::OnPointerDrag(const engine::PointerEvent& event) {
  if (!pressed_) return;
  const glm::vec2 at(event.x, event.y);
  const glm::vec2 moved = at - last_;
  // Updated even while the camera is inactive, so the view does not jump by the missed distance
  // when it returns.
  last_ = at;
  CharacterCamera* view = camera.Get();
  if (view && view->IsActiveAndEnabled()) view->Drag(moved.x, moved.y);
}

void CharacterLookPad::OnPointerUp(const engine::PointerEvent&) { pressed_ = false; }

void CharacterLookPad::OnFocusChanged(bool has_focus) {
  if (!has_focus) pressed_ = false;
}

}  // namespace platform
