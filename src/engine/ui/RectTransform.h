#pragma once
// A UI object's rectangle in its canvas's units (pixels on a screen-space canvas), x to the
// right and y up, as UI layout counts, while screen points count y down from the top.
// Anchors and pivot sit at the centre: the anchored position is the offset of this
// rectangle's centre from the centre of its parent rectangle (the nearest RectTransform
// above it), or from the canvas's centre when there is none. A screen-space canvas's centre
// is the screen's centre; a world-space canvas's is its object's origin.

#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace engine {

class Camera;
class Canvas;

class RectTransform : public Component {
 public:
  explicit RectTransform(glm::vec2 anchored_position = glm::vec2(0.0f), glm::vec2 size = glm::vec2(100.0f))
      : anchored_position_(anchored_position), size_(size) {}

  const glm::vec2& AnchoredPosition() const { return anchored_position_; }
  void SetAnchoredPosition(const glm::vec2& position) { anchored_position_ = position; }
  const glm::vec2& Size() const { return size_; }
  void SetSize(const glm::vec2& size) { size_ = size; }

  // The nearest rectangle above this one, or null.
  RectTransform* ParentRect() const;
  // The canvas this rectangle is laid out on (the nearest above it), or null.
  Canvas* RootCanvas() const;
  // This rectangle's centre in its canvas's units, from the canvas's centre.
  glm::vec2 CanvasPosition() const;

 private:
  glm::vec2 anchored_position_;
  glm::vec2 size_;
};

// Turns a screen point (pixels from the top-left corner) into a point of `rect`'s own space
// (from its centre, y up). `camera` is the one that sees the canvas: null for a screen-space
// overlay canvas (and it is ignored there). False, with `local` untouched, when there is no
// answer: the rectangle is on no canvas, the point is not a number, a world-space canvas is
// given no camera, or the camera's ray through the point runs along the canvas's plane or
// meets it behind the camera.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const glm::vec2& screen_point,
                                        const Camera* camera, glm::vec2& local);

}  // namespace engine
