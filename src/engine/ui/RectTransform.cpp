#include "engine/ui/RectTransform.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Widgets.h"

#include <cmath>
#include <optional>

namespace engine {

namespace {

constexpr float kParallel = 1e-6f;

// Where the camera's ray through the screen point meets the plane through `origin` with
// `normal`; nothing when the ray runs along the plane or meets it behind the camera.
std::optional<glm::vec3> RayOnPlane(const Camera& camera, const glm::vec2& screen_point, const glm::vec3& origin,
                                    const glm::vec3& normal) {
  const Ray ray = camera.ScreenPointToRay(screen_point.x, screen_point.y);
  const float facing = glm::dot(ray.direction, normal);
  if (std::abs(facing) < kParallel) return std::nullopt;
  const float distance = glm::dot(origin - ray.origin, normal) / facing;
  if (distance < 0.0f) return std::nullopt;
  return ray.origin + ray.direction * distance;
}

// The point of a canvas that lies in front of its camera, filling its view at the canvas's
// plane distance: the same pixel units as the screen, through the camera's lens.
std::optional<glm::vec2> OnCameraCanvas(const Canvas& canvas, const Camera& camera, const glm::vec2& screen_point) {
  const Transform& eye = camera.Owner().GetTransform();
  const glm::vec3 forward = eye.Forward();
  const glm::vec3 centre = eye.Position() + forward * canvas.PlaneDistance();
  const std::optional<glm::vec3> hit = RayOnPlane(camera, screen_point, centre, forward);
  if (!hit) return std::nullopt;
  const float view_height = 2.0f * canvas.PlaneDistance() * std::tan(glm::radians(camera.FieldOfView()) * 0.5f);
  const float world_per_pixel = view_height / static_cast<float>(Screen::Height());
  const glm::vec3 offset = *hit - centre;
  return glm::vec2(glm::dot(offset, eye.Right()), glm::dot(offset, eye.Up())) / world_per_pixel;
}

// The point of a canvas in the world: its object's transform maps canvas units to world units.
std::optional<glm::vec2> OnWorldCanvas(const Canvas& canvas, const Camera& camera, const glm::vec2& screen_point) {
  const Transform& plane = canvas.Owner().GetTransform();
  const std::optional<glm::vec3> hit = RayOnPlane(camera, screen_point, plane.Position(), plane.Forward());
  if (!hit) return std::nullopt;
  const glm::vec4 local = glm::inverse(plane.WorldMatrix()) * glm::vec4(*hit, 1.0f);
  return glm::vec2(local.x, local.y);
}

}  // namespace

RectTransform* RectTransform::ParentRect() const {
  for (const SceneObject* o = Owner().Parent(); o; o = o->Parent()) {
    if (auto* rect = o->GetComponent<RectTransform>()) return rect;
  }
  return nullptr;
}

Canvas* RectTransform::RootCanvas() const { return Owner().GetComponentInParent<Canvas>(); }

glm::vec2 RectTransform::CanvasPosition() const {
  glm::vec2 position(0.0f);
  for (const SceneObject* o = &Owner(); o; o = o->Parent()) {
    if (o->GetComponent<Canvas>()) break;
    if (const auto* rect = o->GetComponent<RectTransform>()) position += rect->AnchoredPosition();
  }
  return position;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const glm::vec2& screen_point, const Camera* camera,
                                        glm::vec2& local) {
  const Canvas* canvas = rect.RootCanvas();
  if (!canvas || !std::isfinite(screen_point.x) || !std::isfinite(screen_point.y)) return false;
  std::optional<glm::vec2> on_canvas;
  const CanvasRenderMode mode = canvas->RenderMode();
  if (mode == CanvasRenderMode::ScreenSpaceOverlay || (mode == CanvasRenderMode::ScreenSpaceCamera && !camera)) {
    // A screen-space canvas without a camera lies over the screen, as an overlay does.
    on_canvas = glm::vec2(screen_point.x - static_cast<float>(Screen::Width()) * 0.5f,
                          static_cast<float>(Screen::Height()) * 0.5f - screen_point.y);
  } else if (!camera) {
    return false;
  } else if (mode == CanvasRenderMode::ScreenSpaceCamera) {
    on_canvas = OnCameraCanvas(*canvas, *camera, screen_point);
  } else {
    on_canvas = OnWorldCanvas(*canvas, *camera, screen_point);
  }
  if (!on_canvas) return false;
  local = *on_canvas - rect.CanvasPosition();
  return true;
}

}  // namespace engine
