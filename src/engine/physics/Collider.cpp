#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

bool Collider::Participates() const { return enabled_ && IsLive() && Owner().ActiveInHierarchy(); }

void Collider::OnAttached() { Owner().GetScene().Physics().Add(*this); }

}  // namespace engine
