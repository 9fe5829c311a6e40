#include "engine/scene/FindInScene.h"

namespace engine {

SceneObject* FindInScene::Named(std::string_view name) {
  SceneObject* found = nullptr;
  Walk([&](SceneObject& o) {
    if (o.Name() == name) found = &o;
    return found != nullptr;
  });
  return found;
}

std::vector<SceneObject*> FindInScene::AllWithTag(std::string_view tag) {
  std::vector<SceneObject*> found;
  Walk([&](SceneObject& o) {
    if (o.CompareTag(tag)) found.push_back(&o);
    return false;
  });
  return found;
}

}  // namespace engine
