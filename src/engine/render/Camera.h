#pragma once
// A camera and the screen it draws on. The main camera is the first enabled camera on an
// active object tagged "MainCamera". Screen points are pixels from the top-left corner, as
// touches are; a camera looks along its object's forward axis (+z), +x to the screen's right.

#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace engine {

class Screen {
 public:
  static int Width() { return width_; }
  static int Height() { return height_; }
  static void SetSize(int width, int height);

 private:
  // A phone in landscape at 1920 x 1080 until told otherwise; a new process starts there.
  static int width_;
  static int height_;
};

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

class Camera : public Component {
 public:
  explicit Camera(float vertical_fov_degrees = 60.0f) : fov_degrees_(vertical_fov_degrees) {}

  static Camera* Main();

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  float FieldOfView() const { return fov_degrees_; }

  // The ray from the camera through a point of the screen.
  Ray ScreenPointToRay(float x, float y) const;
  // Turns the camera's object to face `target` (world), keeping the world's up.
  void LookAt(const glm::vec3& target);

 private:
  float fov_degrees_;
  bool enabled_ = true;
};

}  // namespace engine
