#pragma once
// The third-person character package: walks its object by two named axes of the
// InputAxisRegistry ("Horizontal" along the world's x, "Vertical" along its z), turning to
// face the way it walks. Its object carries a capsule collider and a PhysicsBody (rotation
// frozen); the character sets the body's horizontal velocity every frame and leaves gravity
// to the physics. While the body is kinematic (riding in a car) or missing, or its collider
// is disabled, it does not walk.

#include "engine/scene/SceneBehaviour.h"

#include <string>

namespace platform {

class OnFootCharacter : public engine::SceneBehaviour {
 public:
  float walkSpeed = 4.0f;  // world units per second at full stick
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";

  // Reads the axes before each physics step, so a walk is the same at any frame rate.
  void OnFixedStep() override;
  // Whether it walks now (axes non-zero and able to).
  bool Walking() const { return walking_; }

 private:
  bool walking_ = false;
};

}  // namespace platform
