#pragma once
// Showing and hiding scene objects and reaching optional children, for behaviours whose
// scene may lack what they point at: a missing object or child is passed over, not an error.

#include "engine/core/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Widgets.h"

namespace game {

// Sets the object active or inactive; nothing when there is no object.
void SetShown(engine::SceneObject* object, bool shown);
void SetShown(const engine::Handle<engine::SceneObject>& object, bool shown);
// Shows or hides the button's object.
void SetShown(const engine::Handle<engine::Button>& button, bool shown);

// Child `index` of `object`, or nullptr when there is no object or no such child (for
// optional parts: a zone's effect, a car's shield, a shop car's preview).
engine::SceneObject* OptionalChild(engine::SceneObject* object, int index);
engine::SceneObject* OptionalChild(const engine::Handle<engine::SceneObject>& object, int index);

}  // namespace game
