/*
 * Gathers the outermost shown canvases, sorts them, and walks each one's tree parent first. Both
 * walks stop at an object that is not drawn, so its whole subtree is left out.
 */
#include "engine/ui/DrawOrder.h"

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Widgets.h"

#include <algorithm>

namespace engine {

namespace {

bool Drawn(const SceneObject& object) { return object.ActiveInHierarchy() && object.IsLive(); }

void CollectCanvases(SceneObject& object, std::vector<SceneObject*>& out) {
  if (!Drawn(object)) return;
  if (object.GetComponent<Canvas>()) {
    out.push_back(&object);
    // The search does not go below a canvas: a nested one is visited within the outer canvas's
    // tree, and its own sort order plays no part.
    return;
  }
  for (int i = 0; i < object.ChildCount(); ++i) CollectCanvases(*object.Child(i), out);
}

void CollectCanvases(const Scene& scene, std::vector<SceneObject*>& out) {
  for (int i = 0; i < scene.RootCount(); ++i) CollectCanvases(*scene.Root(i), out);
}

void VisitTree(SceneObject& object, const std::function<void(SceneObject&)>& visit) {
  if (!Drawn(object)) return;
  visit(object);
  for (int i = 0; i < object.ChildCount(); ++i) VisitTree(*object.Child(i), visit);
}

}  // namespace

std::vector<SceneObject*> CanvasesInDrawOrder(Engine& engine) {
  std::vector<SceneObject*> canvases;
  if (const Scene* active = engine.ActiveScene()) CollectCanvases(*active, canvases);
  CollectCanvases(engine.PersistentScene(), canvases);
  // The sort has to be stable, or canvases of equal order would lose the scene order they were
  // collected in. The lookups cannot be null, as only objects with a Canvas were collected.
  std::stable_sort(canvases.begin(), canvases.end(), [](const SceneObject* a, const SceneObject* b) {
    return a->GetComponent<Canvas>()->SortOrder() < b->GetComponent<Canvas>()->SortOrder();
  });
  return canvases;
}

void ForEachInDrawOrder(Engine& engine, const std::function<void(SceneObject&)>& visit) {
  for (SceneObject* canvas : CanvasesInDrawOrder(engine)) VisitTree(*canvas, visit);
}

}  // namespace engine
