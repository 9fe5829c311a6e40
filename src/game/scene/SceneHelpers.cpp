/*
 * The helpers test for a missing object before using it, so calls can be nested without checks
 * between them. Handles are resolved at each call, not kept as pointers.
 */
#include "game/scene/SceneHelpers.h"

namespace game {

void SetShown(engine::SceneObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

void SetShown(const engine::Handle<engine::SceneObject>& object, bool shown) { SetShown(object.Get(), shown); }

void SetShown(const engine::Handle<engine::Button>& button, bool shown) {
  if (engine::Button* b = button.Get()) b->Owner().SetActive(shown);
}

engine::SceneObject* OptionalChild(engine::SceneObject* object, int index) {
  return object ? object->Child(index) : nullptr;
}

engine::SceneObject* OptionalChild(const engine::Handle<engine::SceneObject>& object, int index) {
  return OptionalChild(object.Get(), index);
}

}  // namespace game
