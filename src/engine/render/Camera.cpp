/*
 * Holds the process-wide screen size, finds the main camera, and converts between screen points,
 * world directions and the rotation of the camera's object. Rays depend on the screen size at the
 * moment of the call.
 */
#include "engine/render/Camera.h"

#include "engine/core/ProcessWideReset.h"
#include "engine/scene/FindInScene.h"
#include "engine/scene/SceneObject.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace engine {

int Screen::width_ = 1920;
int Screen::height_ = 1080;

namespace {
const ProcessWideReset kFreshScreen("the screen's size", [] { Screen::SetSize(1920, 1080); });
}  // namespace

void Screen::SetSize(int width, int height) {
  // A size with a zero or negative side is ignored whole, so the divisions in ScreenPointToRay
  // never meet zero.
  if (width > 0 && height > 0) {
    width_ = width;
    height_ = height;
  }
}

Camera* Camera::Main() {
  Camera* main = nullptr;
  FindInScene::Each([&](SceneObject& o) {
    if (!o.CompareTag("MainCamera")) return false;
    Camera* camera = o.GetComponent<Camera>();
    if (camera && camera->Enabled()) main = camera;
    return main != nullptr;
  });
  return main;
}

Ray Camera::ScreenPointToRay(float x, float y) const {
  const Transform& t = Owner().GetTransform();
  const float half_height = std::tan(glm::radians(fov_degrees_) * 0.5f);
  const float aspect = static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
  // Pixels become -1 to 1, with y flipped since pixel rows count downwards. At 1920 x 1080 the
  // point (960, 540) gives (0, 0), straight ahead.
  const float ndc_x = 2.0f * x / static_cast<float>(Screen::Width()) - 1.0f;
  const float ndc_y = 1.0f - 2.0f * y / static_cast<float>(Screen::Height());
  const glm::vec3 local(ndc_x * half_height * aspect, ndc_y * half_height, 1.0f);
  return Ray{t.Position(), glm::normalize(t.Rotation() * local)};
}

void Camera::LookAt(const glm::vec3& target) {
  Transform& t = Owner().GetTransform();
  const glm::vec3 direction = target - t.Position();
  // A target at the camera's own position has no direction to normalize, so the rotation stays.
  if (glm::length(direction) < 1e-6f) return;
  const glm::vec3 forward = glm::normalize(direction);
  // Looking almost straight up or down, world up is nearly parallel to forward and gives no usable
  // sideways axis, so z stands in.
  const glm::vec3 up = std::abs(forward.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  t.SetRotation(glm::quatLookAtLH(forward, up));
}

}  // namespace engine
