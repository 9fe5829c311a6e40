#pragma once
// An RGBA colour with float channels in 0 … 1.

namespace engine {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  static Color FromHsv(float hue, float saturation, float value, float alpha = 1.0f);
  // From channels on 0 … 255 (out-of-range channels are clamped).
  static Color FromRgb255(int red, int green, int blue, int alpha = 255);
  // A channel on 0 … 255, rounded to the nearest.
  static int To255(float channel);
  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine
