/*
 * Compares Bullet's contact manifolds with the pairs known from the step before and tells scene
 * behaviours what changed. Scan runs after each fixed step and appends to events_; Deliver walks
 * that list once, after the frame's last step. BeginFrame has to come first, or the previous
 * frame's events would be delivered again. Pairs live on across frames and hold raw entry
 * pointers, while events hold handles, so a collider destroyed before delivery is noticed.
 */
#include "engine/physics/ContactTracker.h"

#include "engine/scene/SceneBehaviour.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace engine::physics_detail {

namespace {
// Contact points closer than this count as touching (Bullet keeps points a little apart).
constexpr btScalar kTouching = 0.01f;

// Zero for a collider without a body. The velocity was recorded before the step, because by now
// the solver may have changed it.
glm::vec3 VelocityBefore(const ColliderEntry& entry) {
  return entry.body ? entry.body->velocity_before : glm::vec3(0.0f);
}
}  // namespace

ContactTracker::ContactTracker() {
  pairs_.reserve(64);
  events_.reserve(64);
}

ContactTracker::Pair* ContactTracker::Find(const ColliderEntry* a, const ColliderEntry* b) {
  for (Pair& pair : pairs_) {
    if (pair.a == a && pair.b == b) return &pair;
  }
  return nullptr;
}

void ContactTracker::Scan(btCollisionDispatcher& dispatcher) {
  for (Pair& pair : pairs_) pair.touching = false;
  const int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    const btManifoldPoint* touching = nullptr;
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      if (point.getDistance() < kTouching) {
        touching = &point;
        break;
      }
    }
    if (!touching) continue;
    const ColliderEntry* a = ColliderOf(manifold->getBody0(), touching->m_index0);
    const ColliderEntry* b = ColliderOf(manifold->getBody1(), touching->m_index1);
    if (!a || !b || a == b) continue;
    // Find matches one order only, whichever way round Bullet reports the two. Serials 7 and 3
    // become a = 3, b = 7, so the pair is found again next step.
    if (b->serial < a->serial) std::swap(a, b);
    if (Pair* known = Find(a, b)) {
      // The flag is already set if a second manifold of the same pair turns up in this scan, which
      // keeps it to one stay.
      if (known->trigger && !known->touching) {
        events_.push_back({Kind::TriggerStay, known->collider_a, known->collider_b, glm::vec3(0.0f), glm::vec3(0.0f)});
      }
      known->touching = true;
      continue;
    }
    const bool trigger = a->trigger || b->trigger;
    pairs_.push_back({a, b, a->handle, b->handle, trigger, true});
    const glm::vec3 point = FromBt(touching->getPositionWorldOnA());
    if (trigger) {
      events_.push_back({Kind::TriggerEnter, a->handle, b->handle, glm::vec3(0.0f), point});
    } else {
      // If a moves at 5 along x into a static b, this stores 5, and Deliver hands b's side -5.
      events_.push_back(
          {Kind::CollisionEnter, a->handle, b->handle, VelocityBefore(*a) - VelocityBefore(*b), point});
    }
  }
  // What touched before and does not now has ended. Each pair's manifold is scanned once a
  // step, so a stay above is pushed at most once a step.
  for (size_t i = 0; i < pairs_.size();) {
    Pair& pair = pairs_[i];
    if (pair.touching) {
      ++i;
      continue;
    }
    if (pair.trigger) {
      events_.push_back({Kind::TriggerExit, pair.collider_a, pair.collider_b, glm::vec3(0.0f), glm::vec3(0.0f)});
    }
    // The last pair fills the gap and i stays put, so the moved pair is checked too.
    pair = std::move(pairs_.back());
    pairs_.pop_back();
  }
}

// Must run before an entry is freed, as pairs are matched by address. Events already queued stay.
void ContactTracker::Forget(const ColliderEntry& entry) {
  std::erase_if(pairs_, [&](const Pair& pair) { return pair.a == &entry || pair.b == &entry; });
}

void ContactTracker::Deliver() {
  // Indices: a hook may raise no new physics events, but it may destroy or disable.
  for (size_t i = 0; i < events_.size(); ++i) {
    const Event& event = events_[i];
    Collider* a = event.a.Get();
    Collider* b = event.b.Get();
    if (!a || !b) continue;
    DeliverTo(*a, *b, event, event.relative_velocity);
    // The handles are read again because hooks on the first side may have destroyed either
    // collider.
    if ((b = event.b.Get()) && (a = event.a.Get())) DeliverTo(*b, *a, event, -event.relative_velocity);
  }
}

void ContactTracker::DeliverTo(Collider& self, Collider& other, const Event& event, const glm::vec3& relative) {
  SceneObject& object = self.Owner();
  const Handle<Collider> self_handle(self);
  const Handle<Collider> other_handle(other);
  for (size_t c = 0; c < object.Components().size(); ++c) {
    // Repeated for each component, since the hook just run may have disabled this side. The other
    // side only has to exist.
    if (!self_handle || !other_handle || !self.Participates()) return;
    auto* behaviour = dynamic_cast<SceneBehaviour*>(object.Components()[c].get());
    if (!behaviour || !behaviour->IsActiveAndEnabled()) continue;
    switch (event.kind) {
      case Kind::TriggerEnter: behaviour->OnTriggerEnter(TriggerContact{other, other.Owner()}); break;
      case Kind::TriggerStay: behaviour->OnTriggerStay(TriggerContact{other, other.Owner()}); break;
      case Kind::TriggerExit: behaviour->OnTriggerExit(TriggerContact{other, other.Owner()}); break;
      case Kind::CollisionEnter: {
        PhysicsBody* body = other.Owner().GetComponent<PhysicsBody>();
        behaviour->OnCollisionEnter(CollisionContact{other, other.Owner(), body, relative, event.point});
        break;
      }
    }
  }
}

}  // namespace engine::physics_detail
