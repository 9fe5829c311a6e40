#pragma once
// Who gets a touch: the topmost touch target under it. A touch target is a shown UI object
// marked TouchTarget, or one with a ScreenRect; it takes the touches over its screen area,
// and whatever is drawn beneath it there gets none. A platform overlay (ScreenOverlays) is
// above everything and takes every touch. Objects under a canvas group that takes no input
// let touches through.
//
// A control (a button, a slider) is covered when a touch target drawn after it, that is not
// part of the control, lies over its touch point: the centre of its screen area. A control
// whose area is the whole screen (no ScreenRect on it or above it) has no known point, so only
// a target over the whole screen covers it.

#include "engine/scene/Component.h"
#include "engine/ui/Widgets.h"

#include <string>

namespace engine {

class Engine;
class SceneObject;

// Marks a UI object (a full-screen panel, a dialog's backdrop, an image) as taking the touches
// over its screen area, so the controls it covers get none.
class TouchTarget : public Component {};

// What takes a touch: a scene object, or a platform overlay by its name.
struct TouchHit {
  SceneObject* object = nullptr;
  std::string overlay;
  bool Empty() const { return object == nullptr && overlay.empty(); }
};

// The object's screen area: its own ScreenRect, else the nearest one above it; null means the
// whole screen.
const ScreenRect* ScreenAreaOf(const SceneObject& object);

// True when the object is a touch target now: shown, marked (or with a ScreenRect), and every
// canvas group above it takes input.
bool IsTouchTarget(const SceneObject& object);

// The topmost touch target at a screen point; empty when nothing there takes touches.
TouchHit TopmostTouchTarget(Engine& engine, float x, float y);

// The topmost touch target that covers `control`; empty when nothing does.
TouchHit CoveringTarget(Engine& engine, const SceneObject& control);

}  // namespace engine
