#pragma once
// Colliders: the shapes of an object in its scene's physics world. A collider on an object
// that carries a PhysicsBody is part of that body (its shape moves with it); any other
// collider is static and follows its object's transform when scene code moves it.
//
// A trigger collider is a zone: it pushes nothing and reports trigger enter, stay and exit
// (see PhysicsTypes.h for the rules). A collider takes part while it is enabled and its
// object is active in the hierarchy; the object's layer decides which rays see it.
// Sizes are in world units and fixed once the collider is made; the object's scale is not
// applied. `center` offsets the shape from the object's origin, in the object's axes.

#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace engine {

namespace physics_detail {
struct ColliderEntry;
}

enum class ColliderShape { Box, Sphere, Capsule, Ground };

class Collider : public Component {
 public:
  ~Collider() override;

  ColliderShape Shape() const { return shape_; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsTrigger() const { return trigger_; }
  void SetTrigger(bool trigger);
  const glm::vec3& Center() const { return center_; }
  void SetCenter(const glm::vec3& center) { center_ = center; }

  // Enabled, live and on an object active in the hierarchy.
  bool Participates() const;

 protected:
  explicit Collider(ColliderShape shape) : shape_(shape) {}
  void OnAttached() override;
  void OnOwnerChanged(OwnerChange) override { QueueSync(); }
  void OnTornDown() override { QueueSync(); }

 private:
  friend class PhysicsWorld;

  // Tells the world that this collider has something new for its next sync.
  void QueueSync();

  // The world's entry for this collider, while both live (each side cuts the link as it goes).
  physics_detail::ColliderEntry* physics_entry_ = nullptr;
  ColliderShape shape_;
  bool enabled_ = true;
  bool trigger_ = false;
  glm::vec3 center_{0.0f};
};

class BoxCollider : public Collider {
 public:
  explicit BoxCollider(const glm::vec3& size = glm::vec3(1.0f)) : Collider(ColliderShape::Box), size_(size) {}
  const glm::vec3& Size() const { return size_; }

 private:
  glm::vec3 size_;
};

class SphereCollider : public Collider {
 public:
  explicit SphereCollider(float radius = 0.5f) : Collider(ColliderShape::Sphere), radius_(radius) {}
  float Radius() const { return radius_; }

 private:
  float radius_;
};

// Upright (along the object's y axis); `height` includes the two half-spheres.
class CapsuleCollider : public Collider {
 public:
  CapsuleCollider(float radius = 0.5f, float height = 2.0f)
      : Collider(ColliderShape::Capsule), radius_(radius), height_(height) {}
  float Radius() const { return radius_; }
  float Height() const { return height_; }

 private:
  float radius_;
  float height_;
};

// An endless flat ground through the object's origin, facing its up axis. Always static.
class GroundCollider : public Collider {
 public:
  GroundCollider() : Collider(ColliderShape::Ground) {}
};

}  // namespace engine
