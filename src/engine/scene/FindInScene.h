#pragma once
// Scene-wide lookups over the active scene and the persistent objects, active objects only
// (an inactive object is not found, as on the device). They walk the hierarchy without
// allocating, so a per-frame lookup is cheap enough for the scenes of this game.

#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"

#include <string_view>
#include <vector>

namespace engine {

class FindInScene {
 public:
  // The first live component of type T on an active object, or nullptr.
  template <typename T>
  static T* First() {
    T* found = nullptr;
    Walk([&](SceneObject& o) {
      if (!found) found = o.GetComponent<T>();
      return found != nullptr;
    });
    return found;
  }
  // The first active object with this name, or nullptr.
  static SceneObject* Named(std::string_view name);
  // Every active object with this tag, persistent objects included.
  static std::vector<SceneObject*> AllWithTag(std::string_view tag);
  // Visits the active objects (active scene first, then the persistent ones) until the
  // visitor returns true. The visitor must not change the hierarchy.
  template <typename F>
  static void Each(F&& visit) {
    Walk(visit);
  }

 private:
  // Visits active objects, active scene first; stops when the visitor returns true.
  template <typename F>
  static void Walk(F&& visit) {
    Engine& engine = Engine::Current();
    if (Scene* scene = engine.ActiveScene()) {
      for (int i = 0; i < scene->RootCount(); ++i) {
        if (Visit(*scene->Root(i), visit)) return;
      }
    }
    Scene& persistent = engine.PersistentScene();
    for (int i = 0; i < persistent.RootCount(); ++i) {
      if (Visit(*persistent.Root(i), visit)) return;
    }
  }
  template <typename F>
  static bool Visit(SceneObject& object, F& visit) {
    if (!object.ActiveInHierarchy() || !object.IsLive()) return false;
    if (visit(object)) return true;
    for (int i = 0; i < object.ChildCount(); ++i) {
      if (Visit(*object.Child(i), visit)) return true;
    }
    return false;
  }
};

}  // namespace engine
