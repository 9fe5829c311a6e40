#pragma once
// An RGBA colour with float channels in 0 … 1.

namespace engine {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  static Color FromHsv(float hue, float saturation, float value, float alpha = 1.0f);
  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine
