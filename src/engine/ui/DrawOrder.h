#pragma once
// The order in which the UI is drawn, bottom first: canvases by their sort order (equal orders
// in scene order: the active scene's roots, then the persistent ones), then each canvas's
// shown objects depth-first, a parent before its children and a child before its later
// siblings. What comes later is drawn on top.

#include <functional>
#include <vector>

namespace engine {

class Engine;
class SceneObject;

// The shown canvases that are not inside another canvas, bottom first.
std::vector<SceneObject*> CanvasesInDrawOrder(Engine& engine);

// Every shown, live UI object, bottom first. `visit` must not change the hierarchy.
void ForEachInDrawOrder(Engine& engine, const std::function<void(SceneObject&)>& visit);

}  // namespace engine
