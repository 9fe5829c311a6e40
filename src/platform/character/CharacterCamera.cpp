#include "platform/character/CharacterCamera.h"

#include "engine/scene/SceneObject.h"

#include <cmath>

namespace platform {

namespace {
constexpr float kSameFacing = 0.999999f;
}

void CharacterCamera::Follow() {
  const OnFootCharacter* walker = character.Get();
  if (!walker) return;
  const engine::Transform& body = walker->Owner().GetTransform();
  engine::Transform& self = Owner().GetTransform();
  self.SetPosition(body.Position() + glm::vec3(0.0f, eyeHeight, 0.0f) + body.Forward() * eyeAhead);
  // Turning with the character, and only then, leaves a look about standing until it walks.
  const glm::quat facing = body.Rotation();
  if (!facing_known_ || std::abs(glm::dot(facing, last_facing_)) < kSameFacing) self.SetRotation(facing);
  last_facing_ = facing;
  facing_known_ = true;
}

}  // namespace platform
