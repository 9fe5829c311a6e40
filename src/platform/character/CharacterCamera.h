#pragma once
// The character package's on-foot camera: it rides at the character's eyes, a little ahead
// of its capsule, and looks the way the character faces, tilted down a little (restPitch),
// as a person looks at what is within reach. A drag on the screen turns it (see
// CharacterLookPad): across, about the world's up; up and down, in pitch. Until the character
// turns again the camera keeps the way it looks, so a person can look about (a drag, or the
// player's look-at) and at things on the ground; when it turns, the view takes its new
// heading and keeps its pitch.
//
// Drag rule: dragDegreesPerPixel degrees per pixel the finger moves. Moving it right turns
// the view right; moving it down tilts the view down. The pitch stays within minPitch
// (looking up) to maxPitch (looking down), in degrees below the horizon.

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
  float restPitch = 15.0f;            // degrees below the horizon at the start
  float dragDegreesPerPixel = 0.15f;  // about a half turn across a 1920-pixel screen
  float minPitch = -40.0f;
  float maxPitch = 70.0f;

  void Start() override;
  void OnFrame() override { Follow(); }

  // Turns the view by a drag of (dx, dy) pixels (screen axes: x right, y down).
  void Drag(float dx, float dy);
  // The view's heading (degrees about the world's up, 0 along +z) and pitch (degrees below
  // the horizon), read from the camera as it stands.
  float Yaw() const;
  float Pitch() const;

 private:
  void Follow();
  void Look(float yaw_degrees, float pitch_degrees);

  glm::quat last_facing_{1.0f, 0.0f, 0.0f, 0.0f};
  bool facing_known_ = false;
};

}  // namespace platform
