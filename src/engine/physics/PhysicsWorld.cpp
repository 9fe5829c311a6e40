// The physics world over Bullet. Nothing outside this file sees a Bullet type: colliders
// and bodies are our components, and the world keeps one Bullet object for each.
//
// Bullet objects: a standalone collider (static, or a trigger zone) has its own collision
// object; a body has one rigid body whose compound shape holds the non-trigger colliders of
// its object. Their user pointer names our entry (user index 0: a collider entry, 1: a
// body entry), so contacts and ray hits map back to our colliders.
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/BackendAllocator.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/VehicleWheels.h"
#include "engine/scene/SceneObject.h"

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace engine {

using physics_detail::BodyEntry;
using physics_detail::ColliderEntry;
using physics_detail::ContactTracker;
using physics_detail::FromBt;
using physics_detail::RayCallback;
using physics_detail::ToBt;

namespace {

// Collision groups: triggers meet only bodies; static colliders meet dynamic bodies;
// kinematic bodies push dynamic ones and meet triggers.
constexpr int kGroupDynamic = 1;
constexpr int kGroupStatic = 2;
constexpr int kGroupKinematic = 4;
constexpr int kGroupTrigger = 64;
constexpr int kMaskDynamic = kGroupDynamic | kGroupStatic | kGroupKinematic | kGroupTrigger;
constexpr int kMaskKinematic = kGroupDynamic | kGroupTrigger;
constexpr int kMaskStatic = kGroupDynamic;
constexpr int kMaskTrigger = kGroupDynamic | kGroupKinematic;

constexpr float kUnlimitedRayLength = 1.0e5f;

// Bullet skips pairs where both sides are static or kinematic; a kinematic body must still
// meet trigger zones.
class Dispatcher final : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    const bool a_trigger = !a->hasContactResponse();
    const bool b_trigger = !b->hasContactResponse();
    if (a_trigger != b_trigger) {
      const btCollisionObject* other = a_trigger ? b : a;
      if (other->getUserIndex() != 1) return false;  // a zone meets bodies only
      return a->isActive() || b->isActive();
    }
    return btCollisionDispatcher::needsCollision(a, b);
  }
};

// Bullet predicts the motion of every body each step, asleep or not. A sleeping body has no
// velocity and nothing reads its prediction before it wakes (a woken body is predicted in the
// step it moves), so only the awake ones are predicted here.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void predictUnconstraintMotion(btScalar step) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
      body->applyDamping(step);
      body->predictIntegratedTransform(step, body->getInterpolationWorldTransform());
    }
  }
};

// The wheels' rays: the nearest solid collider other than the chassis.
class WheelRaycaster final : public btVehicleRaycaster {
 public:
  WheelRaycaster(btCollisionWorld& world, const btCollisionObject& chassis) : world_(world), chassis_(chassis) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    RayCallback callback(from, to, &chassis_, LayerFilter::Everything());
    world_.rayTest(from, to, callback);
    if (!callback.hasHit()) return nullptr;
    result.m_hitPointInWorld = callback.m_hitPointWorld;
    result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
    result.m_distFraction = callback.m_closestHitFraction;
    return const_cast<btCollisionObject*>(callback.m_collisionObject);
  }

 private:
  btCollisionWorld& world_;
  const btCollisionObject& chassis_;
};

// A sleeping car is not simulated: its wheels cast no rays until something wakes it.
class VehicleAction final : public btActionInterface {
 public:
  VehicleAction(btRaycastVehicle& vehicle, btRigidBody& chassis) : vehicle_(vehicle), chassis_(chassis) {}
  void updateAction(btCollisionWorld* world, btScalar step) override {
    if (chassis_.isActive()) vehicle_.updateAction(world, step);
  }
  void debugDraw(btIDebugDraw*) override {}

 private:
  btRaycastVehicle& vehicle_;
  btRigidBody& chassis_;
};

std::unique_ptr<btCollisionShape> MakeShape(const Collider& collider) {
  switch (collider.Shape()) {
    case ColliderShape::Box: {
      const auto& box = static_cast<const BoxCollider&>(collider);
      return std::make_unique<btBoxShape>(ToBt(box.Size() * 0.5f));
    }
    case ColliderShape::Sphere:
      return std::make_unique<btSphereShape>(static_cast<const SphereCollider&>(collider).Radius());
    case ColliderShape::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(collider);
      const float cylinder = std::max(0.0f, capsule.Height() - 2.0f * capsule.Radius());
      return std::make_unique<btCapsuleShape>(capsule.Radius(), cylinder);
    }
    case ColliderShape::Ground:
      return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
  }
  return nullptr;
}

btTransform WorldPose(const SceneObject& object, glm::vec3& position, glm::quat& rotation) {
  position = object.GetTransform().Position();
  rotation = object.GetTransform().Rotation();
  return btTransform(ToBt(rotation), ToBt(position));
}

btTransform CenterOffset(const Collider& collider) {
  return btTransform(btQuaternion::getIdentity(), ToBt(collider.Center()));
}

// The broadphase's cache of overlapping pairs, made with room for `pairs` (a power of two)
// so that it does not grow while the scene runs. Its hash tables are made as Bullet makes
// them when the cache grows, for an empty cache; the pairs' order does not depend on them.
class PairCache final : public btHashedOverlappingPairCache {
 public:
  explicit PairCache(int pairs) {
    getOverlappingPairArray().reserve(pairs);
    m_hashTable.resize(pairs);
    m_next.resize(pairs);
    for (int i = 0; i < pairs; ++i) {
      m_hashTable[i] = BT_NULL_PAIR;
      m_next[i] = BT_NULL_PAIR;
    }
  }
};

// The constraint solver, its working arrays made with room for every body touching four
// things at four points each (the arrays keep their size once grown; only their capacity
// is set here, which the solver's order does not depend on).
class Solver final : public btSequentialImpulseConstraintSolver {
 public:
  explicit Solver(int bodies) {
    const int contacts = 16 * bodies;
    m_tmpSolverBodyPool.reserve(bodies + 1);
    m_tmpSolverContactConstraintPool.reserve(contacts);
    m_tmpSolverContactFrictionConstraintPool.reserve(2 * contacts);
    m_orderTmpConstraintPool.reserve(contacts);
    m_orderFrictionConstraintPool.reserve(2 * contacts);
  }
};

// The Bullet world and what it runs on. Its pools of contact manifolds and collision
// algorithms, its pair cache and its solver are sized for the scene it is made for (what
// does not fit comes from the backend allocator).
struct Backend {
  Backend(int pool_size, int bodies)
      : configuration(Construction(pool_size)),
        pairs(static_cast<int>(std::bit_ceil(static_cast<unsigned>(pool_size)))),
        solver(bodies) {
    // Static colliders are moved only by scene code; the sync updates their bounds then.
    world.setForceUpdateAllAabbs(false);
  }
  static btDefaultCollisionConstructionInfo Construction(int pool_size) {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = pool_size;
    info.m_defaultMaxCollisionAlgorithmPoolSize = pool_size;
    return info;
  }

  btDefaultCollisionConfiguration configuration;
  Dispatcher dispatcher{&configuration};
  PairCache pairs;
  btDbvtBroadphase broadphase{&pairs};
  Solver solver;
  DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

// Room for a manifold and an algorithm for every pair a body can make (with each other body
// and each standalone collider) twice over, within bounds.
int PoolSizeFor(size_t bodies, size_t colliders) {
  const size_t pairs = bodies * (bodies + colliders);
  return static_cast<int>(std::clamp<size_t>(2 * pairs, 64, 4096));
}

}  // namespace

struct PhysicsWorld::Impl {
  // Made at the first sync, once the scene's builder has added its colliders and bodies.
  std::unique_ptr<Backend> backend;
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};

  std::vector<std::unique_ptr<ColliderEntry>> colliders;
  std::vector<std::unique_ptr<BodyEntry>> bodies;
  bool membership_dirty = false;
  physics_detail::SyncQueue queue;
  // What one sync takes from the queue (kept apart: their capacity is reused).
  physics_detail::SyncQueue taken;
  ContactTracker contacts;
  unsigned long long collider_serial = 0;
  unsigned long long body_serial = 0;
  double accumulator = 0;
  long long steps = 0;

  btDiscreteDynamicsWorld& World() { return backend->world; }

  void MakeBackend() {
    backend = std::make_unique<Backend>(PoolSizeFor(bodies.size(), colliders.size()), static_cast<int>(bodies.size()));
    backend->world.setGravity(ToBt(gravity));
  }

  ~Impl() {
    for (auto& body : bodies) {
      RemoveBody(*body);
      Unlink(*body);
    }
    for (auto& collider : colliders) {
      RemoveStandalone(*collider);
      Unlink(*collider);
    }
  }

  // Cuts the link between an entry and its component (which may outlive the world).
  template <typename Entry>
  static void Unlink(Entry& entry) {
    if (entry.component) entry.component->physics_entry_ = nullptr;
    entry.component = nullptr;
  }

  // ---- membership: which colliders make up which body ----

  BodyEntry* BodyOf(const Collider& collider) {
    if (collider.IsTrigger() || collider.Shape() == ColliderShape::Ground) return nullptr;
    for (auto& body : bodies) {
      const PhysicsBody* b = body->handle.Get();
      if (b && &b->Owner() == &collider.Owner()) return body.get();
    }
    return nullptr;
  }

  void RefreshMembership() {
    membership_dirty = false;
    for (auto& body : bodies) body->members.clear();
    for (auto& entry : colliders) {
      const Collider* c = entry->handle.Get();
      BodyEntry* body = c ? BodyOf(*c) : nullptr;
      const bool trigger = c ? c->IsTrigger() : entry->trigger;
      if (entry->in_world && (body || trigger != entry->trigger)) RemoveStandalone(*entry);
      if (body != entry->body) {
        if (entry->body) entry->body->shape_dirty = true;
        if (body) body->shape_dirty = true;
      }
      entry->body = body;
      entry->trigger = trigger;
      if (body) body->members.push_back(entry.get());
    }
  }

  // ---- standalone colliders ----

  void AddStandalone(ColliderEntry& entry, const Collider& collider) {
    if (!entry.object) {
      entry.object = std::make_unique<btCollisionObject>();
      entry.object->setCollisionShape(entry.shape.get());
      entry.object->setUserPointer(&entry);
      entry.object->setUserIndex(0);
    }
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (collider.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    entry.object->setCollisionFlags(flags);
    entry.object->setWorldTransform(WorldPose(collider.Owner(), entry.position, entry.rotation) *
                                    CenterOffset(collider));
    entry.object->forceActivationState(ISLAND_SLEEPING);
    const bool trigger = collider.IsTrigger();
    World().addCollisionObject(entry.object.get(), trigger ? kGroupTrigger : kGroupStatic,
                             trigger ? kMaskTrigger : kMaskStatic);
    World().updateSingleAabb(entry.object.get());
    entry.in_world = true;
    entry.trigger = trigger;
  }

  void RemoveStandalone(ColliderEntry& entry) {
    if (!entry.in_world) return;
    World().removeCollisionObject(entry.object.get());
    entry.in_world = false;
    contacts.Forget(entry);
  }

  void SyncStandalone(ColliderEntry& entry, const Collider& collider) {
    const bool wanted = collider.Participates();
    if (entry.in_world && !wanted) RemoveStandalone(entry);
    if (!wanted) return;
    if (!entry.in_world) {
      AddStandalone(entry, collider);
      return;
    }
    const glm::vec3 position = collider.Owner().GetTransform().Position();
    const glm::quat rotation = collider.Owner().GetTransform().Rotation();
    if (position == entry.position && rotation == entry.rotation) return;
    entry.position = position;
    entry.rotation = rotation;
    entry.object->setWorldTransform(btTransform(ToBt(rotation), ToBt(position)) * CenterOffset(collider));
    World().updateSingleAabb(entry.object.get());
  }

  // ---- bodies ----

  void RebuildShape(BodyEntry& body) {
    body.shape_dirty = false;
    while (body.compound->getNumChildShapes() > 0) body.compound->removeChildShapeByIndex(0);
    body.parts.clear();
    for (ColliderEntry* member : body.members) {
      const Collider* c = member->handle.Get();
      member->in_compound = c && c->Participates();
      if (!member->in_compound) continue;
      body.compound->addChildShape(CenterOffset(*c), member->shape.get());
      body.parts.push_back(member);
    }
    body.mode_dirty = true;
  }

  bool ShapeChanged(const BodyEntry& body) const {
    for (const ColliderEntry* member : body.members) {
      const Collider* c = member->handle.Get();
      if ((c && c->Participates()) != member->in_compound) return true;
    }
    return false;
  }

  void ApplyMode(BodyEntry& body, const PhysicsBody& b) {
    body.mode_dirty = false;
    body.kinematic = b.IsKinematic();
    body.mass = b.Mass();
    btRigidBody& rigid = *body.rigid;
    if (body.kinematic) {
      rigid.setCollisionFlags(rigid.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      rigid.setMassProps(0, btVector3(0, 0, 0));
      rigid.setLinearVelocity(btVector3(0, 0, 0));
      rigid.setAngularVelocity(btVector3(0, 0, 0));
      rigid.forceActivationState(DISABLE_DEACTIVATION);
    } else {
      rigid.setCollisionFlags(rigid.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      btVector3 inertia(0, 0, 0);
      if (body.compound->getNumChildShapes() > 0) body.compound->calculateLocalInertia(body.mass, inertia);
      rigid.setMassProps(body.mass, inertia);
      rigid.forceActivationState(ACTIVE_TAG);
      rigid.activate(true);
    }
    rigid.updateInertiaTensor();
  }

  void ApplyConstraints(BodyEntry& body, const PhysicsBody& b) {
    body.constraints = b.Constraints();
    const bool position_frozen = body.constraints == BodyConstraints::FreezePositionAndRotation;
    const bool rotation_frozen = body.constraints != BodyConstraints::None;
    body.rigid->setLinearFactor(position_frozen ? btVector3(0, 0, 0) : btVector3(1, 1, 1));
    body.rigid->setAngularFactor(rotation_frozen ? btVector3(0, 0, 0) : btVector3(1, 1, 1));
    body.rigid->activate(true);
  }

  void AddBodyToWorld(BodyEntry& body, const PhysicsBody& b) {
    btRigidBody& rigid = *body.rigid;
    if (b.UsesGravity()) {
      rigid.setFlags(rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
      rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      rigid.setGravity(btVector3(0, 0, 0));
    }
    World().addRigidBody(&rigid, body.kinematic ? kGroupKinematic : kGroupDynamic,
                       body.kinematic ? kMaskKinematic : kMaskDynamic);
    if (body.vehicle) World().addAction(body.action.get());
    body.in_world = true;
  }

  void RemoveBody(BodyEntry& body) {
    if (!body.in_world) return;
    if (body.vehicle) World().removeAction(body.action.get());
    World().removeRigidBody(body.rigid.get());
    body.in_world = false;
    for (ColliderEntry* part : body.parts) contacts.Forget(*part);
  }

  void MakeVehicle(BodyEntry& body, VehicleWheels& wheels) {
    body.wheels = wheels;
    body.raycaster = std::make_unique<WheelRaycaster>(World(), *body.rigid);
    btRaycastVehicle::btVehicleTuning tuning;
    const SuspensionSpec& s = wheels.Suspension();
    tuning.m_suspensionStiffness = s.stiffness;
    tuning.m_suspensionCompression = s.damping_compression;
    tuning.m_suspensionDamping = s.damping_relaxation;
    tuning.m_maxSuspensionTravelCm = s.max_travel_cm;
    tuning.m_frictionSlip = s.friction_slip;
    body.vehicle = std::make_unique<btRaycastVehicle>(tuning, body.rigid.get(), body.raycaster.get());
    body.vehicle->setCoordinateSystem(0, 1, 2);
    for (const WheelSpec& spec : wheels.Wheels()) {
      btWheelInfo& info = body.vehicle->addWheel(ToBt(spec.connection), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                 s.rest_length, spec.radius, tuning, spec.steered);
      info.m_rollInfluence = s.roll_influence;
    }
    body.action = std::make_unique<VehicleAction>(*body.vehicle, *body.rigid);
  }

  void SyncBody(BodyEntry& body, PhysicsBody& b) {
    if (!body.rigid) {
      body.compound = std::make_unique<btCompoundShape>();
      body.rigid = std::make_unique<btRigidBody>(
          btRigidBody::btRigidBodyConstructionInfo(b.Mass(), nullptr, body.compound.get()));
      body.rigid->setUserPointer(&body);
      body.rigid->setUserIndex(1);
      body.rigid->setFriction(0.8f);
      if (auto* wheels = b.Owner().GetComponent<VehicleWheels>()) MakeVehicle(body, *wheels);
      body.mode_dirty = true;
      body.constraints_dirty = true;
    }
    const bool was_in_world = body.in_world;
    if (body.shape_dirty || ShapeChanged(body)) {
      if (body.in_world) RemoveBody(body);
      RebuildShape(body);
    }
    const bool wanted = b.Owner().ActiveInHierarchy() && !body.parts.empty();
    if (!wanted) {
      if (body.in_world) RemoveBody(body);
      if (was_in_world) {
        // Out of the world it takes no part in the physics, motion included: it comes back
        // at rest (unless scene code gives it a velocity meanwhile).
        body.rigid->setLinearVelocity(btVector3(0, 0, 0));
        body.rigid->setAngularVelocity(btVector3(0, 0, 0));
        b.velocity_ = glm::vec3(0.0f);
        b.angular_velocity_ = glm::vec3(0.0f);
      }
      b.in_world_ = false;
      return;
    }
    if (body.mode_dirty || body.kinematic != b.IsKinematic() || body.mass != b.Mass()) {
      if (body.in_world) RemoveBody(body);
      ApplyMode(body, b);
    }
    if (body.constraints_dirty || body.constraints != b.Constraints()) {
      body.constraints_dirty = false;
      ApplyConstraints(body, b);
    }
    body.rigid->setDamping(b.LinearDrag(), 0.05f);

    // A transform written by scene code teleports the body.
    glm::vec3 position;
    glm::quat rotation;
    const btTransform pose = WorldPose(b.Owner(), position, rotation);
    if (!body.in_world || position != body.position || rotation != body.rotation) {
      body.position = position;
      body.rotation = rotation;
      body.rigid->setWorldTransform(pose);
      body.rigid->setInterpolationWorldTransform(pose);
      if (!body.kinematic) body.rigid->activate(true);
    }
    if (b.velocity_set_) {
      b.velocity_set_ = false;
      if (!body.kinematic) {
        body.rigid->setLinearVelocity(ToBt(b.Velocity()));
        body.rigid->setAngularVelocity(ToBt(b.AngularVelocity()));
        body.rigid->activate(true);
      }
    }
    if (!body.in_world) AddBodyToWorld(body, b);
    body.layer = b.Owner().Layer();
    b.in_world_ = true;
  }

  // ---- the frame ----

  // Takes what scene code changed since the last sync. Entries nobody queued have nothing
  // new; a change of membership (a collider or body added or gone, a trigger flag flipped)
  // goes through every entry. Entries are taken in creation order, colliders first, as
  // the Bullet world's order decides its results.
  void Sync() {
    if (!backend) MakeBackend();
    if (queue.colliders.empty() && queue.bodies.empty() && !membership_dirty) return;
    std::swap(queue, taken);
    bool everything = membership_dirty;
    for (const ColliderEntry* entry : taken.colliders) {
      const Collider* c = entry->handle.Get();
      if (!c || c->IsTrigger() != entry->trigger) everything = true;
    }
    for (const BodyEntry* body : taken.bodies) {
      if (!body->handle) everything = true;
    }
    if (everything) {
      for (ColliderEntry* entry : taken.colliders) entry->queued = false;
      for (BodyEntry* body : taken.bodies) body->queued = false;
      taken.colliders.clear();
      taken.bodies.clear();
      SyncEverything();
      return;
    }
    const auto by_serial = [](const auto* a, const auto* b) { return a->serial < b->serial; };
    std::sort(taken.colliders.begin(), taken.colliders.end(), by_serial);
    for (ColliderEntry* entry : taken.colliders) {
      entry->queued = false;
      if (entry->body) {
        // A part of a body: the body's sync sees to its shape.
        if (!entry->body->queued) {
          entry->body->queued = true;
          taken.bodies.push_back(entry->body);
        }
      } else {
        SyncStandalone(*entry, *entry->handle.Get());
      }
    }
    std::sort(taken.bodies.begin(), taken.bodies.end(), by_serial);
    for (BodyEntry* body : taken.bodies) {
      body->queued = false;
      SyncBody(*body, *body->handle.Get());
    }
    taken.colliders.clear();
    taken.bodies.clear();
  }

  void SyncEverything() {
    std::erase_if(colliders, [&](std::unique_ptr<ColliderEntry>& entry) {
      if (entry->handle) return false;
      RemoveStandalone(*entry);
      Unlink(*entry);
      if (entry->body) {
        entry->body->shape_dirty = true;
        membership_dirty = true;
      }
      contacts.Forget(*entry);
      return true;
    });
    std::erase_if(bodies, [&](std::unique_ptr<BodyEntry>& body) {
      if (body->handle) return false;
      RemoveBody(*body);
      Unlink(*body);
      // Its colliders outlive it: they stand on their own from now on.
      for (auto& entry : colliders) {
        if (entry->body == body.get()) entry->body = nullptr;
      }
      membership_dirty = true;
      return true;
    });
    if (membership_dirty) RefreshMembership();
    for (auto& entry : colliders) {
      const Collider* c = entry->handle.Get();
      if (entry->trigger != c->IsTrigger()) membership_dirty = true;
    }
    if (membership_dirty) RefreshMembership();
    for (auto& entry : colliders) {
      if (!entry->body) SyncStandalone(*entry, *entry->handle.Get());
    }
    for (auto& body : bodies) {
      PhysicsBody& b = *body->handle.Get();
      SyncBody(*body, b);
    }
  }

  void BeforeStep() {
    for (auto& body : bodies) {
      if (!body->in_world) continue;
      btRigidBody& rigid = *body->rigid;
      if (body->constraints == BodyConstraints::FreezePositionAndRotation) {
        rigid.setLinearVelocity(btVector3(0, 0, 0));
        rigid.setAngularVelocity(btVector3(0, 0, 0));
      } else if (body->constraints == BodyConstraints::FreezeRotation) {
        rigid.setAngularVelocity(btVector3(0, 0, 0));
      }
      body->velocity_before = FromBt(rigid.getLinearVelocity());
      if (body->vehicle) DriveWheels(*body);
    }
  }

  void DriveWheels(BodyEntry& body) {
    const VehicleWheels* wheels = body.wheels.Get();
    if (!wheels) return;
    btRaycastVehicle& vehicle = *body.vehicle;
    const bool same = body.inputs_applied && body.engine_force == wheels->EngineForce() &&
                      body.brake == wheels->Brake() && body.steering == wheels->Steering();
    body.inputs_applied = true;
    body.engine_force = wheels->EngineForce();
    body.brake = wheels->Brake();
    body.steering = wheels->Steering();
    for (int i = 0; !same && i < vehicle.getNumWheels(); ++i) {
      const WheelSpec& spec = wheels->Wheels()[static_cast<size_t>(i)];
      vehicle.applyEngineForce(spec.driven ? wheels->EngineForce() : 0.0f, i);
      // Bullet takes the brake as an impulse per step.
      vehicle.setBrake(static_cast<btScalar>(wheels->Brake() * kStepSeconds), i);
      vehicle.setSteeringValue(spec.steered ? wheels->Steering() : 0.0f, i);
    }
    if (wheels->EngineForce() != 0.0f || wheels->Steering() != 0.0f) body.rigid->activate(true);
  }

  void WriteBack() {
    for (auto& body : bodies) {
      PhysicsBody* b = body->handle.Get();
      if (!b || !body->in_world) continue;
      btRigidBody& rigid = *body->rigid;
      b->sleeping_ = !rigid.isActive();
      if (body->vehicle) {
        if (VehicleWheels* wheels = body->wheels.Get()) {
          int on_ground = 0;
          for (int i = 0; i < body->vehicle->getNumWheels(); ++i) {
            if (body->vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact) ++on_ground;
          }
          wheels->wheels_on_ground_ = on_ground;
          wheels->forward_speed_ = static_cast<float>(body->vehicle->getCurrentSpeedKmHour() / 3.6);
        }
      }
      if (body->kinematic || b->sleeping_) {
        if (b->sleeping_) {
          b->velocity_ = glm::vec3(0.0f);
          b->angular_velocity_ = glm::vec3(0.0f);
        }
        continue;
      }
      const btTransform& pose = rigid.getWorldTransform();
      Transform& transform = b->Owner().GetTransform();
      transform.SetPosition(FromBt(pose.getOrigin()));
      transform.SetRotation(FromBt(pose.getRotation()));
      body->position = transform.Position();
      body->rotation = transform.Rotation();
      b->velocity_ = FromBt(rigid.getLinearVelocity());
      b->angular_velocity_ = FromBt(rigid.getAngularVelocity());
    }
  }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Add(Collider& collider) {
  auto entry = std::make_unique<ColliderEntry>();
  entry->handle = collider;
  entry->component = &collider;
  entry->queue = &impl_->queue;
  entry->serial = ++impl_->collider_serial;
  entry->shape = MakeShape(collider);
  entry->trigger = collider.IsTrigger();
  collider.physics_entry_ = entry.get();
  impl_->colliders.push_back(std::move(entry));
  impl_->membership_dirty = true;
}

void PhysicsWorld::Add(PhysicsBody& body) {
  auto entry = std::make_unique<BodyEntry>();
  entry->handle = body;
  entry->component = &body;
  entry->queue = &impl_->queue;
  entry->serial = ++impl_->body_serial;
  body.physics_entry_ = entry.get();
  impl_->bodies.push_back(std::move(entry));
  impl_->membership_dirty = true;
}

void PhysicsWorld::Advance(double scaled_seconds, const std::function<void()>& before_step) {
  Impl& impl = *impl_;
  impl.contacts.BeginFrame();
  if (scaled_seconds <= 0) return;
  impl.accumulator += scaled_seconds;
  int steps = static_cast<int>(std::floor((impl.accumulator + 1e-9) / kStepSeconds));
  if (steps > kMaxStepsPerFrame) {
    steps = kMaxStepsPerFrame;
    impl.accumulator = 0;
  } else {
    impl.accumulator = std::max(0.0, impl.accumulator - steps * kStepSeconds);
  }
  if (steps == 0) return;
  for (int i = 0; i < steps; ++i) {
    if (before_step) before_step();
    impl.Sync();
    impl.BeforeStep();
    impl.World().stepSimulation(static_cast<btScalar>(kStepSeconds), 0, static_cast<btScalar>(kStepSeconds));
    ++impl.steps;
    impl.contacts.Scan(impl.backend->dispatcher);
  }
  impl.WriteBack();
  impl.contacts.Deliver();
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float max_distance, LayerFilter filter) {
  const float length = glm::length(direction);
  if (filter.IsEmpty() || length <= 0.0f || !(max_distance > 0.0f)) return std::nullopt;
  impl_->Sync();
  const float reach = std::isfinite(max_distance) ? max_distance : kUnlimitedRayLength;
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + direction / length * reach);
  RayCallback callback(from, to, nullptr, filter);
  impl_->World().rayTest(from, to, callback);
  if (!callback.hasHit()) return std::nullopt;
  ColliderEntry* entry = physics_detail::ColliderOf(callback.m_collisionObject, callback.child_index);
  Collider* collider = entry ? entry->handle.Get() : nullptr;
  if (!collider) return std::nullopt;
  RaycastHit hit;
  hit.collider = collider;
  hit.object = &collider->Owner();
  hit.point = FromBt(callback.m_hitPointWorld);
  hit.normal = FromBt(callback.m_hitNormalWorld.normalized());
  hit.distance = callback.m_closestHitFraction * reach;
  return hit;
}

glm::vec3 PhysicsWorld::Gravity() const { return impl_->gravity; }
void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
  impl_->gravity = gravity;
  if (impl_->backend) impl_->backend->world.setGravity(ToBt(gravity));
}
long long PhysicsWorld::StepCount() const { return impl_->steps; }
long long PhysicsWorld::BackendAllocations() { return physics_detail::BackendHeapAllocations(); }
long long PhysicsWorld::BackendReusedBlocks() { return physics_detail::BackendReusedBlocks(); }

}  // namespace engine
