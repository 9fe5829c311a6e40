#pragma once
// The physics tests' scene: built by the test on top of a ground at y = 0, then loaded.

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

namespace engine {

class PhysicsSceneFixture : public ::testing::Test {
 protected:
  void Load(std::function<void(Scene&)> build) {
    engine_.RegisterScene("World", [build](Scene& scene) {
      scene.CreateObject("Ground").AddComponent<GroundCollider>();
      build(scene);
    });
    engine_.LoadSceneNow("World");
  }
  SceneObject& Find(std::string_view path) { return *engine_.ActiveScene()->FindPath(path); }

  Engine engine_;
};

}  // namespace engine
