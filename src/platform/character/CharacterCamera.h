#pragma once
// The character package's on-foot camera: it rides at the character's eyes, a little ahead
// of its capsule, and turns with the character. Until the character turns again the camera
// keeps the way it looks, so a person can look about (the player's look-at) and at things on
// the ground.

#include "engine/core/Handle.h"
#include "engine/scene/SceneBehaviour.h"
#include "platform/character/OnFootCharacter.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

class CharacterCamera : public engine::SceneBehaviour {
 public:
  engine::Handle<OnFootCharacter> character;
  float eyeHeight = 1.6f;
  float eyeAhead = 0.45f;  // beyond the capsule's radius, so rays start outside it

  void Start() override { Follow(); }
  void OnFrame() override { Follow(); }

 private:
  void Follow();

  glm::quat last_facing_{1.0f, 0.0f, 0.0f, 0.0f};
  bool facing_known_ = false;
};

}  // namespace platform
