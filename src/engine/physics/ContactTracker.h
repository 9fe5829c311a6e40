#pragma once
// Internal to the physics world: finds which colliders touch after each fixed step, turns
// the changes into enter, stay and exit events, buffers them and delivers them after the
// frame's steps (the rules are in PhysicsTypes.h). Steady frames allocate nothing: the
// buffers keep their capacity.

#include "engine/physics/BulletBridge.h"

#include <vector>

namespace engine::physics_detail {

class ContactTracker {
 public:
  ContactTracker();

  // Drops last frame's events (delivered or not).
  void BeginFrame() { events_.clear(); }
  // After one step: the pairs that touch now against those that touched before.
  void Scan(btCollisionDispatcher& dispatcher);
  // The collider left the world: its contacts are forgotten without an exit.
  void Forget(const ColliderEntry& entry);
  void Deliver();

 private:
  enum class Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
  struct Pair {
    const ColliderEntry* a;
    const ColliderEntry* b;
    Handle<Collider> collider_a;
    Handle<Collider> collider_b;
    bool trigger;
    bool touching;
  };
  struct Event {
    Kind kind;
    Handle<Collider> a;
    Handle<Collider> b;
    glm::vec3 relative_velocity;  // a's minus b's
    glm::vec3 point;
  };

  Pair* Find(const ColliderEntry* a, const ColliderEntry* b);
  void DeliverTo(Collider& self, Collider& other, const Event& event, const glm::vec3& relative_velocity);

  std::vector<Pair> pairs_;
  std::vector<Event> events_;
};

}  // namespace engine::physics_detail
