#pragma once
// The UI the game's panels are made of: canvas (a UI root), text, image, slider, button,
// canvas group and a screen rectangle for touch-pointer events. What a person would see is
// the active objects under a canvas with these widgets; the player prints exactly that.

#include "engine/core/Color.h"
#include "engine/core/EditorEvent.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Camera;

// How a canvas lies: over the screen (its units are pixels, y up from the bottom-left),
// on a plane in front of its camera that fills that camera's view (the same pixels, seen
// through the camera), or on a plane in the world (its object's transform maps canvas units
// to world units).
enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// Marks an object as the root of a UI tree. Canvases are drawn by their sort order (a higher
// order on top; equal orders in scene order, the active scene's before the persistent ones),
// each one's objects depth-first, so a later sibling is drawn over an earlier one. A canvas
// below another canvas is drawn as part of that one's tree.
class Canvas : public Component {
 public:
  explicit Canvas(int sort_order = 0) : sort_order_(sort_order) {}
  int SortOrder() const { return sort_order_; }
  void SetSortOrder(int order) { sort_order_ = order; }

  CanvasRenderMode RenderMode() const { return render_mode_; }
  void SetRenderMode(CanvasRenderMode mode) { render_mode_ = mode; }
  // The camera of a screen-space-camera or world-space canvas; null when unset or gone.
  Camera* WorldCamera() const;
  void SetWorldCamera(Camera* camera);
  // How far in front of its camera a screen-space-camera canvas lies, in world units.
  float PlaneDistance() const { return plane_distance_; }
  void SetPlaneDistance(float distance) { plane_distance_ = distance; }

 private:
  int sort_order_;
  CanvasRenderMode render_mode_ = CanvasRenderMode::ScreenSpaceOverlay;
  Handle<Camera> world_camera_;
  float plane_distance_ = 100.0f;
};

struct Sprite {
  std::string name;
  friend bool operator==(const Sprite&, const Sprite&) = default;
};

// A line of text in a colour (white unless set).
class Text : public Component {
 public:
  Text() = default;
  explicit Text(std::string text) : text_(std::move(text)) {}
  const std::string& Value() const { return text_; }
  void SetValue(std::string_view text);
  const Color& GetColor() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }

 private:
  std::string text_;
  Color color_;
};

class Image : public Component {
 public:
  Image() = default;
  explicit Image(std::optional<Sprite> sprite) : sprite_(std::move(sprite)) {}
  const Color& GetColor() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }
  const std::optional<Sprite>& GetSprite() const { return sprite_; }
  void SetSprite(std::optional<Sprite> sprite) { sprite_ = std::move(sprite); }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }

 private:
  Color color_;
  std::optional<Sprite> sprite_;
  bool enabled_ = true;
};

// A value in a range. Setting the value, from code or by a person, raises the change event
// when the value changes; so does a new maximum that moves the value into the range. The
// fill image, when set, is the part of the slider that shows how far it is filled (a gauge
// colours it).
class Slider : public Component {
 public:
  Slider(float min = 0.0f, float max = 1.0f, float value = 0.0f) : min_(min), max_(max), value_(value) {}
  float Min() const { return min_; }
  float Max() const { return max_; }
  // A maximum below the minimum (or not a number) is refused and changes nothing.
  void SetMax(float max);
  float Value() const { return value_; }
  void SetValue(float value);
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  Image* FillImage() const { return fill_image_.Get(); }
  void SetFillImage(Image* image) { fill_image_ = Handle<Image>(image); }

  EditorEvent<float> OnValueChanged;

 private:
  float min_, max_, value_;
  bool interactable_ = true;
  Handle<Image> fill_image_;
};

// Whether an object under canvas groups takes input, and its combined alpha.
class CanvasGroup : public Component {
 public:
  float Alpha() const { return alpha_; }
  void SetAlpha(float alpha) { alpha_ = alpha; }
  bool BlocksInput() const { return blocks_input_; }
  void SetBlocksInput(bool blocks) { blocks_input_ = blocks; }

 private:
  float alpha_ = 1.0f;
  bool blocks_input_ = true;
};

class Button : public Component {
 public:
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable);

  // Why a person could not press this button now, or empty when they could.
  std::string WhyNotPressable() const;
  // A person's tap: clicks when pressable; returns WhyNotPressable() otherwise.
  std::string Tap();

  EditorEvent<> OnClick;

 private:
  bool interactable_ = true;
};

// A rectangle on the screen, in pixels from the top-left corner: where its object and the
// objects below it lie. An object with one takes the touches inside it (as if marked
// TouchTarget), and its behaviours receive the pointer press, drag and release events.
class ScreenRect : public Component {
 public:
  ScreenRect(float x = 0, float y = 0, float width = 0, float height = 0) : x_(x), y_(y), w_(width), h_(height) {}
  bool Contains(float px, float py) const { return px >= x_ && px < x_ + w_ && py >= y_ && py < y_ + h_; }
  float X() const { return x_; }
  float Y() const { return y_; }
  float Width() const { return w_; }
  float Height() const { return h_; }

 private:
  float x_, y_, w_, h_;
};

// True when every canvas group above the object (itself included) takes input.
bool TakesInput(const SceneObject& object);
// The product of the alphas of the canvas groups above the object (itself included).
float EffectiveAlpha(const SceneObject& object);
// True when the object is under a canvas (itself included).
bool IsUi(const SceneObject& object);

}  // namespace engine
