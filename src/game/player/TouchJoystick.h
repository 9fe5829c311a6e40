#pragma once
// The on-screen thumb-stick of the on-foot controls, on the stick's handle (a UI object whose
// parent rectangle is the stick's base). The handle follows the finger within a circle of
// radius MovementRange around its rest position and springs back when let go; its smoothed
// offset, with a dead zone and at most unit length, smoothed once more, is written every
// frame into two axes of the InputAxisRegistry. Everything runs on unscaled time, so the
// stick moves while the game is paused.
//
// Choices where the plain rules would go wrong:
// - a press whose screen point cannot be converted grabs with no offset, so the next drag
//   does not jump to full deflection;
// - a release that never comes (the joystick disabled or destroyed mid-drag, the application
//   losing focus) would leave the axes at their last value and the character walking on:
//   then the stick is let go at once and its axes are set to 0; drags of that touch are
//   ignored until the next press;
// - a negative MovementRange counts as 0 (it would turn the stick inside out).

#include "engine/core/Handle.h"
#include "engine/routine/TimedRoutine.h"
#include "engine/scene/SceneBehaviour.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

#include <glm/glm.hpp>

#include <string>

namespace platform {
class InputAxis;
}

namespace game {

enum class AxisOption { Both = 0, OnlyHorizontal = 1, OnlyVertical = 2 };

class TouchJoystick : public engine::SceneBehaviour {
 public:
  // Set by the scene.
  engine::Handle<engine::Canvas> canvas;  // chooses the camera for pointer conversion
  int MovementRange = 100;                // radius of the handle's travel, in the base's units
  float deadZone = 6.0f;                  // smaller handle offsets give no output
  AxisOption axesToUse = AxisOption::Both;
  std::string horizontalAxisName = "Horizontal";
  std::string verticalAxisName = "Vertical";
  float handleFollowRate = 20.0f;  // per second, while pressed
  float handleReturnRate = 12.0f;  // per second, after release
  float axisResponseRate = 18.0f;  // per second

  void Start() override;
  void OnFrame() override;
  void OnPointerDown(const engine::PointerEvent& event) override;
  void OnPointerUp(const engine::PointerEvent& event) override;
  void OnPointerDrag(const engine::PointerEvent& event) override;
  void OnFocusChanged(bool has_focus) override;
  void OnDisabled() override;
  void OnTeardown() override;

  // The smoothed output, as written to the axes.
  glm::vec2 Output() const { return {axisX, axisY}; }

 private:
  engine::TimedRoutine SetUp();
  void CreateVirtualAxes();
  // The pointer's screen position as a point of parentRect; false when it has none.
  bool ToParentLocal(const engine::PointerEvent& event, glm::vec2& local) const;
  float Range() const;
  // Lets go at once: handle at rest, output and axes at 0.
  void ReleaseNow();

  engine::Handle<engine::RectTransform> handle;
  engine::Handle<engine::RectTransform> parentRect;
  glm::vec2 startAnchoredPos{0.0f};
  glm::vec2 grabOffset{0.0f};
  bool isPointerDown = false;
  glm::vec2 targetOffset{0.0f};
  glm::vec2 currentOffset{0.0f};
  float axisX = 0.0f;
  float axisY = 0.0f;
  bool useX = false;
  bool useY = false;
  // Axes live as long as the process (they are never unregistered).
  platform::InputAxis* horiz = nullptr;
  platform::InputAxis* vert = nullptr;
};

}  // namespace game
