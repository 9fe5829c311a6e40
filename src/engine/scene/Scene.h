#pragma once
// A loaded scene: its name and root objects. Scene data builds one through a SceneBuilder,
// doing what the editor does (objects, child order, tags, fields, wiring); the engine then
// makes it live, creating and enabling its active behaviours.

#include "engine/scene/SceneObject.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PhysicsWorld;

class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  bool IsLive() const { return live_; }

  SceneObject& CreateObject(std::string name);
  int RootCount() const { return static_cast<int>(roots_.size()); }
  SceneObject* Root(int index) const;
  // "Root/Child/..." from this scene's roots.
  SceneObject* FindPath(std::string_view path) const;

  // The scene's physics world, made when the first collider or body joins it.
  PhysicsWorld& Physics();
  bool HasPhysics() const { return physics_ != nullptr; }
  // The frame's physics step (step 3 of the frame); nothing for a scene without a world.
  void StepPhysics(double scaled_seconds, const std::function<void()>& before_step = {});

  // Depth-first, parents before children, in child order. The callback must not change the
  // hierarchy; collect first and act after.
  template <typename F>
  void ForEachObject(F&& fn) const {
    for (const auto& root : roots_) Visit(*root, fn);
  }

 private:
  friend class SceneObject;
  friend class Engine;

  template <typename F>
  static void Visit(SceneObject& object, F& fn) {
    fn(object);
    for (int i = 0; i < object.ChildCount(); ++i) Visit(*object.Child(i), fn);
  }
  void AdoptRoot(std::unique_ptr<SceneObject> object);
  std::unique_ptr<SceneObject> ReleaseRoot(SceneObject& object);

  std::string name_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::unique_ptr<PhysicsWorld> physics_;
  bool live_ = false;
};

using SceneBuilder = std::function<void(Scene&)>;

// The name of the scene that has just finished loading.
struct SceneLoadedEvent {
  std::string scene_name;
};

}  // namespace engine
