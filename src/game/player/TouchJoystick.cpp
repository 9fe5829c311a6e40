/*
 * Turns pointer events into a smoothed stick offset and two axis values. The pointer handlers only
 * set the pressed flag, the grab offset and the target; OnFrame moves the current offset toward
 * that target, places the handle and derives the axes. The axes are taken at the end of the
 * starting frame, and until then OnFrame skips writing them. Focus loss, disabling and teardown
 * bypass the smoothing through ReleaseNow.
 */
#include "game/player/TouchJoystick.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "platform/input/InputAxisRegistry.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// The fraction of the remaining gap that smoothing at `rate` per second closes in `dt`.
float Approach(float rate, double dt) {
  // The exponential makes the motion independent of the frame rate: at rate 20, one step of 0.02 s
  // closes 1 - e^-0.4, about 0.33 of the gap, and two steps of 0.01 s close the same. A negative
  // rate clamps to 0, no motion.
  return std::clamp(1.0f - static_cast<float>(std::exp(-static_cast<double>(rate) * dt)), 0.0f, 1.0f);
}

float LengthSquared(const glm::vec2& v) { return glm::dot(v, v); }

platform::InputAxis* TakeOrCreate(const std::string& name) {
  // An axis already registered under this name is shared, so two sticks with one name write to the
  // same axis.
  if (platform::InputAxis* existing = platform::InputAxisRegistry::Get(name)) return existing;
  return &platform::InputAxisRegistry::Register(name);
}

}  // namespace

void TouchJoystick::Start() { StartRoutine(SetUp()); }

engine::TimedRoutine TouchJoystick::SetUp() {
  handle = Owner().GetComponent<engine::RectTransform>();
  engine::SceneObject* parent = Owner().Parent();
  parentRect = parent ? parent->GetComponent<engine::RectTransform>() : nullptr;
  if (!handle || !parentRect) {
    engine::Log::Warning("TouchJoystick on {}: the handle and its parent need rect transforms; the stick stays still",
                         Owner().Path());
  }
  if (handle) startAnchoredPos = handle->AnchoredPosition();
  co_await engine::RoutineWait::EndOfFrame();
  CreateVirtualAxes();
}

void TouchJoystick::CreateVirtualAxes() {
  useX = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyHorizontal;
  useY = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyVertical;
  if (useX) horiz = TakeOrCreate(horizontalAxisName);
  if (useY) vert = TakeOrCreate(verticalAxisName);
}

float TouchJoystick::Range() const { return static_cast<float>(std::max(0, MovementRange)); }

bool TouchJoystick::ToParentLocal(const engine::PointerEvent& event, glm::vec2& local) const {
  const engine::RectTransform* rect = parentRect.Get();
  if (!rect) return false;
  const engine::Canvas* on = canvas.Get();
  // An overlay canvas is drawn straight in screen pixels, so its conversion takes no camera.
  const engine::Camera* camera =
      on && on->RenderMode() != engine::CanvasRenderMode::ScreenSpaceOverlay ? on->WorldCamera() : nullptr;
  return engine::ScreenPointToLocalPointInRectangle(*rect, glm::vec2(event.x, event.y), camera, local);
}

void TouchJoystick::OnPointerDown(const engine::PointerEvent& event) {
  isPointerDown = true;
  glm::vec2 local(0.0f);
  const glm::vec2 at = handle ? handle->AnchoredPosition() : startAnchoredPos;
  // Keeps the grip point: handle at (10, 0) and finger at (14, 3) store (-4, -3), so a drag at the
  // same point gives (10, 0) again. The difference also absorbs a constant shift between local and
  // anchored coordinates.
  grabOffset = ToParentLocal(event, local) ? at - local : glm::vec2(0.0f);
}

void TouchJoystick::OnPointerDrag(const engine::PointerEvent& event) {
  if (!isPointerDown) return;
  glm::vec2 local(0.0f);
  if (!ToParentLocal(event, local)) return;
  glm::vec2 a = local + grabOffset - startAnchoredPos;
  const float range = Range();
  // Shortens to the circle and keeps the direction: with range 100, (120, 160) has length 200 and
  // becomes (60, 80). The length is above zero whenever this divides, even at range 0.
  if (LengthSquared(a) > range * range) a = a / std::sqrt(LengthSquared(a)) * range;
  targetOffset = a;
}

void TouchJoystick::OnPointerUp(const engine::PointerEvent&) {
  isPointerDown = false;
  targetOffset = glm::vec2(0.0f);
}

void TouchJoystick::OnFrame() {
  const double dt = engine::GameTime::UnscaledFrameSeconds();
  const float rate = isPointerDown ? handleFollowRate : handleReturnRate;
  currentOffset += (targetOffset - currentOffset) * Approach(rate, dt);
  if (engine::RectTransform* rect = handle.Get()) rect->SetAnchoredPosition(startAnchoredPos + currentOffset);

  glm::vec2 d(0.0f);
  // Output begins at the dead zone's edge without rescaling: offset 6 of range 100 gives 0.06, not
  // 0. The lower limit of 1 prevents division by a zero range.
  if (std::sqrt(LengthSquared(currentOffset)) >= deadZone) d = currentOffset / std::max(1.0f, Range());
  // MovementRange can shrink while the handle is still out, which would make d longer than 1.
  if (LengthSquared(d) > 1.0f) d /= std::sqrt(LengthSquared(d));
  const float u = Approach(axisResponseRate, dt);
  axisX += (d.x - axisX) * u;
  axisY += (d.y - axisY) * u;
  if (useX && horiz) horiz->Update(axisX);
  if (useY && vert) vert->Update(axisY);
}

void TouchJoystick::ReleaseNow() {
  isPointerDown = false;
  // Both offsets are zeroed, since a target left over would pull the handle out again on the next
  // frame.
  targetOffset = currentOffset = glm::vec2(0.0f);
  axisX = axisY = 0.0f;
  if (engine::RectTransform* rect = handle.Get()) rect->SetAnchoredPosition(startAnchoredPos);
  if (useX && horiz) horiz->Update(0.0f);
  if (useY && vert) vert->Update(0.0f);
}

void TouchJoystick::OnFocusChanged(bool has_focus) {
  if (!has_focus) ReleaseNow();
}

void TouchJoystick::OnDisabled() { ReleaseNow(); }

void TouchJoystick::OnTeardown() { ReleaseNow(); }

}  // namespace game
