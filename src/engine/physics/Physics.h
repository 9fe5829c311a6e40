#pragma once
// The physics queries as game code calls them: on the active scene's world.

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

#include <optional>

namespace engine {

class Physics {
 public:
  static constexpr float kUnlimited = PhysicsWorld::kUnlimited;

  // The nearest non-trigger collider the ray meets (see PhysicsWorld::Raycast); nothing
  // when no scene is loaded.
  static std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                           float max_distance = kUnlimited, LayerFilter filter = {}) {
    Scene* scene = Engine::Current().ActiveScene();
    if (!scene) return std::nullopt;
    return scene->Physics().Raycast(origin, direction, max_distance, filter);
  }
};

}  // namespace engine
