#pragma once
// Internal to the physics world (it includes Bullet, which only the engine's physics files
// see): our entries for the Bullet objects, the conversions, and the ray callback that
// skips trigger zones, a given object and the layers outside a filter.

#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/VehicleWheels.h"
#include "engine/scene/SceneObject.h"

#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <vector>

class btRaycastVehicle;
class btVehicleRaycaster;

namespace engine::physics_detail {

inline btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::vec3 FromBt(const btVector3& v) {
  return glm::vec3(static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z()));
}
inline glm::quat FromBt(const btQuaternion& q) {
  return glm::quat(static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
                   static_cast<float>(q.z()));
}

struct BodyEntry;
struct ColliderEntry;

// The entries that scene code changed since the world's last sync (their components queue
// them as they change); a sync looks at these only.
struct SyncQueue {
  std::vector<ColliderEntry*> colliders;
  std::vector<BodyEntry*> bodies;
};

struct ColliderEntry {
  Handle<Collider> handle;
  // The component while it exists (torn down or not); it clears this as it goes.
  Collider* component = nullptr;
  SyncQueue* queue = nullptr;
  bool queued = false;
  // Creation order: contacts name the earlier collider first, whatever the memory layout.
  unsigned long long serial = 0;
  std::unique_ptr<btCollisionShape> shape;
  // A standalone collider's own object (static or a trigger zone); unused for body parts.
  std::unique_ptr<btCollisionObject> object;
  bool in_world = false;
  bool trigger = false;
  // The body this collider is part of, and whether it is in that body's shape now.
  BodyEntry* body = nullptr;
  bool in_compound = false;
  // The pose last given to Bullet.
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct BodyEntry {
  Handle<PhysicsBody> handle;
  // The component while it exists (torn down or not); it clears this as it goes.
  PhysicsBody* component = nullptr;
  SyncQueue* queue = nullptr;
  bool queued = false;
  // Creation order, which the sync keeps.
  unsigned long long serial = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> rigid;
  std::vector<ColliderEntry*> members;  // every collider of the body's object
  std::vector<ColliderEntry*> parts;    // those in the shape, in child-shape order
  bool in_world = false;
  bool shape_dirty = true;
  bool mode_dirty = true;
  bool constraints_dirty = true;
  bool kinematic = false;
  float mass = 1.0f;
  BodyConstraints constraints = BodyConstraints::None;
  int layer = 0;
  // The pose last read from or written to the object's transform.
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 velocity_before{0.0f};
  // The raycast vehicle, when the object has wheels.
  Handle<VehicleWheels> wheels;
  std::unique_ptr<btVehicleRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  std::unique_ptr<btActionInterface> action;
  // The wheel inputs last handed to the vehicle.
  float engine_force = 0.0f;
  float brake = 0.0f;
  float steering = 0.0f;
  bool inputs_applied = false;
};

inline void QueueSync(ColliderEntry& entry) {
  if (entry.queued) return;
  entry.queued = true;
  entry.queue->colliders.push_back(&entry);
}

inline void QueueSync(BodyEntry& entry) {
  if (entry.queued) return;
  entry.queued = true;
  entry.queue->bodies.push_back(&entry);
}

// Our collider behind a Bullet object; `child` is the child shape of a body's compound.
inline ColliderEntry* ColliderOf(const btCollisionObject* object, int child) {
  if (!object) return nullptr;
  if (object->getUserIndex() == 0) return static_cast<ColliderEntry*>(object->getUserPointer());
  auto* body = static_cast<BodyEntry*>(object->getUserPointer());
  if (!body || body->parts.empty()) return nullptr;
  const size_t index = child >= 0 && static_cast<size_t>(child) < body->parts.size() ? static_cast<size_t>(child) : 0;
  return body->parts[index];
}

inline int LayerOf(const btCollisionObject* object) {
  if (object->getUserIndex() == 1) return static_cast<const BodyEntry*>(object->getUserPointer())->layer;
  const auto* entry = static_cast<const ColliderEntry*>(object->getUserPointer());
  const Collider* c = entry ? entry->handle.Get() : nullptr;
  return c ? c->Owner().Layer() : -1;
}

class RayCallback : public btCollisionWorld::ClosestRayResultCallback {
 public:
  RayCallback(const btVector3& from, const btVector3& to, const btCollisionObject* skip, LayerFilter filter)
      : ClosestRayResultCallback(from, to), skip_(skip), filter_(filter) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object == skip_ || !object->hasContactResponse()) return false;
    return filter_.Includes(LayerOf(object));
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normal_in_world) override {
    const btScalar fraction = ClosestRayResultCallback::addSingleResult(result, normal_in_world);
    child_index = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    return fraction;
  }

  int child_index = -1;

 private:
  const btCollisionObject* skip_;
  LayerFilter filter_;
};

}  // namespace engine::physics_detail
