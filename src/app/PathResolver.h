#pragma once
// How a script names an object. In this order:
//   "Scene/Root/Child"   from the active scene's name, or from "PersistAcrossScenes";
//   "Root/Child"         from the active scene's roots, then the persistent ones;
//   "Name", "Panel/Name" the one object, shown or hidden, in the active or the persistent
//                        scene whose path ends with these names (two or more: an error
//                        that lists them).
// Paths are printed the way they resolve back: root-relative in the active scene, with
// "PersistAcrossScenes/" in front for persistent objects.

#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"

#include <string>
#include <string_view>

namespace app {

class PathResolver {
 public:
  static constexpr std::string_view kPersistentScene = "PersistAcrossScenes";

  explicit PathResolver(engine::Engine& engine) : engine_(engine) {}

  // The object the path names; throws ScriptError when it names none or several.
  engine::SceneObject& Resolve(std::string_view path) const;

  // The path as the player prints it.
  std::string DisplayPath(const engine::SceneObject& object) const;

 private:
  engine::Engine& engine_;
};

}  // namespace app
