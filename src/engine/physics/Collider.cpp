/*
 * Changes to a collider are not applied to the physics world here: they queue its entry, and the
 * world's next sync picks them up.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/BulletBridge.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

Collider::~Collider() {
  if (!physics_entry_) return;
  // The entry outlives the component: it stays queued with a null component, which is how the sync
  // can tell the collider has gone.
  QueueSync();
  physics_entry_->component = nullptr;
}

void Collider::SetEnabled(bool enabled) {
  // Setting the same value again queues nothing.
  if (enabled == enabled_) return;
  enabled_ = enabled;
  QueueSync();
}

void Collider::SetTrigger(bool trigger) {
  if (trigger == trigger_) return;
  trigger_ = trigger;
  QueueSync();
}

bool Collider::Participates() const { return enabled_ && IsLive() && Owner().ActiveInHierarchy(); }

void Collider::OnAttached() {
  WatchOwner();
  Owner().GetScene().Physics().Add(*this);
}

void Collider::QueueSync() {
  // Without an entry there is nothing to sync.
  if (physics_entry_) physics_detail::QueueSync(*physics_entry_);
}

}  // namespace engine
