/*
 * Finds which object or platform overlay takes a touch, by walking the UI in draw order and
 * keeping the last match, which is the topmost. Both queries ask for an overlay first and skip the
 * walk when one is shown.
 */
#include "engine/ui/TouchTargets.h"

#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/DrawOrder.h"

namespace engine {

namespace {

bool Contains(const ScreenRect* area, float x, float y) { return !area || area->Contains(x, y); }

bool IsPartOf(const SceneObject& object, const SceneObject& ancestor) {
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    if (o == &ancestor) return true;
  }
  return false;
}

TouchHit OverlayHit(Engine& engine) {
  TouchHit hit;
  hit.overlay = std::string(engine.Overlays().Top());
  return hit;
}

}  // namespace

const ScreenRect* ScreenAreaOf(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    if (const auto* rect = o->GetComponent<ScreenRect>()) return rect;
  }
  return nullptr;
}

bool IsTouchTarget(const SceneObject& object) {
  if (!object.ActiveInHierarchy() || !object.IsLive()) return false;
  if (!object.GetComponent<TouchTarget>() && !object.GetComponent<ScreenRect>()) return false;
  return TakesInput(object);
}

TouchHit TopmostTouchTarget(Engine& engine, float x, float y) {
  if (!engine.Overlays().Top().empty()) return OverlayHit(engine);
  TouchHit hit;
  ForEachInDrawOrder(engine, [&](SceneObject& o) {
    // A later match overwrites an earlier one, so the walk must run to its end.
    if (IsTouchTarget(o) && Contains(ScreenAreaOf(o), x, y)) hit.object = &o;
  });
  return hit;
}

TouchHit CoveringTarget(Engine& engine, const SceneObject& control) {
  if (!engine.Overlays().Top().empty()) return OverlayHit(engine);
  const ScreenRect* area = ScreenAreaOf(control);
  TouchHit cover;
  bool drawn = false;
  ForEachInDrawOrder(engine, [&](SceneObject& o) {
    // Objects visited before the control lie beneath it and cannot cover it. If the walk never
    // meets the control, because it is hidden for example, no covering object is reported.
    if (&o == &control) drawn = true;
    if (!drawn || IsPartOf(o, control) || !IsTouchTarget(o)) return;
    const ScreenRect* over = ScreenAreaOf(o);
    // Only the centre counts: for an area with X 100 and Width 40, x is tested at 120, so a target
    // over just an edge does not cover the control.
    const bool covers =
        !over || (area && over->Contains(area->X() + area->Width() / 2, area->Y() + area->Height() / 2));
    if (covers) cover.object = &o;
  });
  return cover;
}

}  // namespace engine
