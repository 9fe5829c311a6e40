#pragma once
// Scene-wide lookups over the active scene and the persistent objects, active objects only
// (an inactive object is not found, as on the device). Main thread only.
//
// First<T> does not walk the scene: the engine keeps the components of each type asked for
// (ComponentIndex), and the lookup checks only those; when several qualify, the first in the
// hierarchy (active scene, then persistent objects, depth first) wins, as a walk would find.
// The answer is kept until the hierarchy changes, so lookups made every frame in a steady
// scene cost O(1).
// Named and AllWithTag walk the hierarchy without allocating (AllWithTag fills its result).

#include "engine/core/Engine.h"
#include "engine/scene/ComponentIndex.h"
#include "engine/scene/SceneObject.h"

#include <string_view>
#include <vector>

namespace engine {

class FindInScene {
 public:
  // The first live component of type T on an active object, or nullptr.
  template <typename T>
  static T* First() {
    Engine& engine = Engine::Current();
    ComponentIndex::Entry& entry = engine.ComponentsOfType(
        ComponentIndex::SlotOf<T>(), [](Component& c) { return dynamic_cast<T*>(&c) != nullptr; });
    if (!entry.answered || entry.version != engine.HierarchyVersion()) {
      entry.first = FirstAmong(entry.members);
      entry.version = engine.HierarchyVersion();
      entry.answered = true;
    }
    return entry.first ? dynamic_cast<T*>(entry.first) : nullptr;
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
  // The first findable component of the list in the order of a walk, or nullptr.
  static Component* FirstAmong(const ComponentIndex::Members& members);
  // On a live, active object of the active scene or the persistent objects.
  static bool Findable(const Component& c);
  // `a` comes before `b` in the order of a walk.
  static bool ComesFirst(const Component& a, const Component& b);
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
