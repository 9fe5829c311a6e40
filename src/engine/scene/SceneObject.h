#pragma once
// An object of a scene hierarchy: name, tag, physics layer, active flag (own and in the
// hierarchy), parent and ordered children, transform and components. A parent owns its
// children; the scene owns its root objects. Child order is part of the scene contract.
//
// Activating an object (in the hierarchy) creates and enables its behaviours; deactivating
// disables them (their routines run on until they end or the behaviour is destroyed). The
// hooks only run once the scene is live: while a scene's builder runs, objects are wired
// without any hook.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneBehaviour.h"
#include "engine/scene/ObjectTag.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Scene;
class SceneBehaviour;

class SceneObject final : public EngineObject {
 public:
  SceneObject(std::string name, Scene& scene);
  ~SceneObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const ObjectTag& Tag() const { return tag_; }
  void SetTag(ObjectTag tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer);

  bool ActiveSelf() const { return active_self_; }
  bool ActiveInHierarchy() const { return active_in_hierarchy_; }
  void SetActive(bool active);

  SceneObject* Parent() const { return parent_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  // nullptr when out of range.
  SceneObject* Child(int index) const;
  // A direct child by name, or a path of names separated by '/'.
  SceneObject* FindChild(std::string_view path) const;
  // Its place among its parent's children (or the scene's roots).
  int SiblingIndex() const { return sibling_index_; }
  SceneObject& CreateChild(std::string name);
  // Re-parents (nullptr: to the scene's roots), keeping the world pose unless told not to.
  // Refused, with an error in the log, while the engine walks the children of the old or the
  // new parent (a hook that runs as the hierarchy is activated).
  void SetParent(SceneObject* parent, bool keep_world_pose = true);
  // "Root/Child/Grandchild".
  std::string Path() const;
  SceneObject& Root();

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    if constexpr (std::is_base_of_v<SceneBehaviour, T>) {
      static_cast<SceneBehaviour&>(ref).hooks_ = SceneBehaviour::OverriddenHooks<T>();
    }
    Attach(std::move(owned));
    return ref;
  }
  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && t->IsLive()) return t;
    }
    return nullptr;
  }
  template <typename T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && t->IsLive()) out.push_back(t);
    }
  }
  // The first live component of the type on this object or its descendants.
  template <typename T>
  T* GetComponentInChildren() const {
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_) {
      if (T* t = child->GetComponentInChildren<T>()) return t;
    }
    return nullptr;
  }
  // The first live component of the type on this object or its ancestors.
  template <typename T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  // Every live component of the type on this object and its descendants, depth first in
  // child order; inactive descendants only when asked.
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool include_inactive = false) const {
    if (!include_inactive && !active_in_hierarchy_) return;
    GetComponents(out);
    for (const auto& child : children_) child->GetComponentsInChildren(out, include_inactive);
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  Scene& GetScene() const { return *scene_; }

  // For the engine's walks: marks the children as being walked (by index) while it lives; moving a child out of, or
  // into, an object whose children are being walked is refused.
  class ChildWalk {
   public:
    explicit ChildWalk(SceneObject& object) : object_(object) { ++object_.child_walks_; }
    ~ChildWalk() { --object_.child_walks_; }
    ChildWalk(const ChildWalk&) = delete;
    ChildWalk& operator=(const ChildWalk&) = delete;

   private:
    SceneObject& object_;
  };

  bool DestroyRequested() const { return destroy_requested_; }

 private:
  friend class Scene;
  friend class Engine;
  friend class Component;
  friend class Transform;

  void Attach(std::unique_ptr<Component> component);
  // Recomputes the hierarchy flag below a change and runs the hooks of what changed.
  void RefreshActiveInHierarchy(bool parent_active);
  void SetSceneRecursive(Scene& scene);
  std::unique_ptr<SceneObject> DetachFromParent();
  // Renumbers the sibling indices of `list` from `from` on, after it changed there.
  static void NumberSiblings(std::vector<std::unique_ptr<SceneObject>>& list, size_t from = 0);
  // The world pose of this object changed: its transform and its subtree go stale, and the
  // watchers of each transform that went stale hear of it.
  void PoseChanged();
  void TellWatchers(OwnerChange change);

  std::string name_;
  ObjectTag tag_;
  int layer_ = 0;
  bool active_self_ = true;
  bool active_in_hierarchy_ = true;
  bool destroy_requested_ = false;
  bool free_pending_ = false;  // torn down; leaves its parent in the frame's batch
  int child_walks_ = 0;
  int watchers_ = 0;  // components that watch this object
  int sibling_index_ = 0;
  Scene* scene_;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_;
};

}  // namespace engine
