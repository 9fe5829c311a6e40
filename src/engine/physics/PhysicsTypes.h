#pragma once
// The small value types of the physics layer: body constraints, layer filters, ray hits and
// the two kinds of contact a behaviour receives.
//
// Contact rules (what every behaviour can rely on):
//  - Contacts are found during the fixed physics steps and delivered after the frame's steps,
//    in the order they happened, to the enabled behaviours of the objects on both sides.
//  - A collider takes part only while it is enabled and its object is active in the
//    hierarchy. Leaving the world that way (disabled, deactivated, destroyed) raises no exit:
//    the contact is forgotten; coming back inside a zone raises a new enter at the next step.
//  - A side whose collider is disabled or whose object is inactive or destroyed by the time
//    of the delivery gets nothing, and neither does a behaviour that is disabled then; a
//    contact whose other side has been destroyed is dropped.
//  - Trigger enter and exit come once per contact; stay comes once per fixed step while the
//    two touch, from the step after the enter (so as often at any frame rate). Contacts
//    name the earlier-made collider first. A collision reports its enter only.
//  - Writing the transform of an object with a body teleports the body: the next step sees
//    it at the new place, with no sweep through what lies between (a teleport into a zone
//    raises an enter at the next step, one out of it an exit).
//  - At time scale 0 no step runs, so nothing moves and no contact is raised.

#include <glm/glm.hpp>

#include <cstdint>

namespace engine {

class Collider;
class PhysicsBody;
class SceneObject;

// What a body may not do.
enum class BodyConstraints {
  None,
  FreezeRotation,             // turns no more; moves freely
  FreezePositionAndRotation,  // stands still (its velocities are dropped)
};

// The physics layers a ray or query tests: a bit mask over the objects' layers (0 to 31).
// The default filter is layer 0 only ("Default").
class LayerFilter {
 public:
  constexpr LayerFilter() = default;
  static constexpr LayerFilter FromMask(std::uint32_t mask) { return LayerFilter(mask); }
  static constexpr LayerFilter Only(int layer) { return LayerFilter(Bit(layer)); }
  static constexpr LayerFilter Everything() { return LayerFilter(0xFFFFFFFFu); }
  static constexpr LayerFilter Nothing() { return LayerFilter(0u); }

  constexpr std::uint32_t Mask() const { return mask_; }
  constexpr bool Includes(int layer) const { return (mask_ & Bit(layer)) != 0; }
  constexpr bool IsEmpty() const { return mask_ == 0; }

 private:
  constexpr explicit LayerFilter(std::uint32_t mask) : mask_(mask) {}
  static constexpr std::uint32_t Bit(int layer) {
    return layer >= 0 && layer < 32 ? (1u << static_cast<unsigned>(layer)) : 0u;
  }
  std::uint32_t mask_ = 1u;
};

// The nearest collider a ray met. The references are valid for the current call only.
struct RaycastHit {
  Collider* collider = nullptr;
  SceneObject* object = nullptr;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

// A trigger contact, as one side sees it: `other` is the collider on the other side and
// `otherObject` its object (read its tag there). Valid for the call only.
struct TriggerContact {
  Collider& other;
  SceneObject& otherObject;
};

// A collision, as one side sees it. `relativeVelocity` is this side's velocity minus the
// other's, just before the step in which they met (world units per second).
struct CollisionContact {
  Collider& other;
  SceneObject& otherObject;
  PhysicsBody* otherBody;  // nullptr for a static collider
  glm::vec3 relativeVelocity{0.0f};
  glm::vec3 point{0.0f};
};

}  // namespace engine
