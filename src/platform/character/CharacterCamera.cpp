/*
 * Keeps no angles of its own: yaw and pitch are read back from the transform's forward vector, and
 * each turn goes through Look, which clamps the pitch. Follow places the camera every frame but
 * turns it only when the character's facing has changed. Drag adds to the angles as they stand.
 */
#include "platform/character/CharacterCamera.h"

#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// The dot of two unit quaternions is the cosine of half the angle between them, so a turn under
// about 0.16 degrees counts as none.
constexpr float kSameFacing = 0.999999f;
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);
const glm::vec3 kRight(1.0f, 0.0f, 0.0f);

float YawOf(const glm::vec3& forward) { return glm::degrees(std::atan2(forward.x, forward.z)); }
}  // namespace

void CharacterCamera::Start() {
  Follow();
  Look(Yaw(), restPitch);
}

float CharacterCamera::Yaw() const { return YawOf(Owner().GetTransform().Forward()); }

float CharacterCamera::Pitch() const {
  return glm::degrees(std::asin(std::clamp(-Owner().GetTransform().Forward().y, -1.0f, 1.0f)));
}

void CharacterCamera::Look(float yaw_degrees, float pitch_degrees) {
  const float pitch = std::clamp(pitch_degrees, minPitch, maxPitch);
  // Pitch applies first, then yaw about the world's up, so the view never rolls.
  Owner().GetTransform().SetRotation(glm::angleAxis(glm::radians(yaw_degrees), kUp) *
                                     glm::angleAxis(glm::radians(pitch), kRight));
}

void CharacterCamera::Drag(float dx, float dy) {
  // A NaN written into the rotation would be read back by Yaw and Pitch and stay there.
  if (!std::isfinite(dx) || !std::isfinite(dy)) return;
  Look(Yaw() + dx * dragDegreesPerPixel, Pitch() + dy * dragDegreesPerPixel);
}

void CharacterCamera::Follow() {
  const OnFootCharacter* walker = character.Get();
  if (!walker) return;
  const engine::Transform& body = walker->Owner().GetTransform();
  engine::Transform& self = Owner().GetTransform();
  self.SetPosition(body.Position() + glm::vec3(0.0f, eyeHeight, 0.0f) + body.Forward() * eyeAhead);
  // Turning with the character, and only then, leaves a look about standing until it walks.
  const glm::quat facing = body.Rotation();
  // The absolute value is needed because q and -q are the same rotation.
  if (!facing_known_ || std::abs(glm::dot(facing, last_facing_)) < kSameFacing) {
    Look(YawOf(body.Forward()), facing_known_ ? Pitch() : restPitch);
  }
  last_facing_ = facing;
  facing_known_ = true;
}

}  // namespace platform
