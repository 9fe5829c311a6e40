#pragma once
// The physics world of one scene: its bodies and colliders, stepped at a fixed step on
// scaled game time, with contacts buffered during the steps and delivered after them, and
// ray casts. Colliders and bodies join the world of their object's scene when they are
// attached; the world drops them once they are destroyed. (An object moved into another
// scene keeps its old world: physics objects stay in the scene they were made in.)
//
// The steps: each frame adds its scaled seconds to an accumulator and runs one fixed step
// of kStepSeconds for every whole step in it, at most kMaxStepsPerFrame (the lag beyond
// that is dropped), so a car drives the same road at any frame rate. Before the steps the
// world takes what scene code changed (transforms, which teleport bodies; enabled flags;
// active objects; kinematic flags, constraints, velocities); after them it writes the
// bodies' poses and velocities back and delivers the contacts (rules in PhysicsTypes.h).
// Colliders and bodies tell the world of such changes as they are made (their own setters,
// and their objects' pose, activity and layer, which they watch), so taking them costs what
// changed, not the size of the scene.

#include "engine/physics/PhysicsTypes.h"

#include <glm/glm.hpp>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace engine {

class Collider;
class PhysicsBody;

class PhysicsWorld {
 public:
  static constexpr double kStepSeconds = 1.0 / 60.0;
  static constexpr int kMaxStepsPerFrame = 16;
  static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void Add(Collider& collider);
  void Add(PhysicsBody& body);

  // One frame's physics: the fixed steps that `scaled_seconds` completes, then the contacts.
  // `before_step` (when set) runs before each step, after the world took the scene's changes
  // of the frame; what it changes on bodies (velocities) acts in that very step.
  void Advance(double scaled_seconds, const std::function<void()>& before_step = {});

  // The nearest non-trigger collider on a layer of `filter` that the ray from `origin`
  // along `direction` meets within `max_distance` (kUnlimited: no limit). The world first
  // takes what scene code changed, so the ray sees the scene as it is now.
  std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                    float max_distance = kUnlimited, LayerFilter filter = {});

  glm::vec3 Gravity() const;
  void SetGravity(const glm::vec3& gravity);
  // Fixed steps run since the world was made.
  long long StepCount() const;
  // Heap allocations the physics backend has made in this process (its own allocator, which
  // a count of operator new does not see), and the blocks it freed and took again without
  // the heap; for benchmarks.
  static long long BackendAllocations();
  static long long BackendReusedBlocks();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
