/*
 * Builds float colours from HSV or 0 … 255 channels, and turns a float channel back into 0 … 255.
 */
#include "engine/core/Color.h"

#include <algorithm>
#include <cmath>

namespace engine {

Color Color::FromHsv(float hue, float saturation, float value, float alpha) {
  // Hue counts in whole turns and wraps: -0.25 becomes 0.75, so h is 4.5, sector 4 with f 0.5.
  const float h = (hue - std::floor(hue)) * 6.0f;
  // A tiny negative hue can round to a full turn, making h 6; the remainder sends it to sector 0.
  const int sector = static_cast<int>(h) % 6;
  const float f = h - std::floor(h);
  const float p = value * (1 - saturation);
  const float q = value * (1 - saturation * f);
  const float t = value * (1 - saturation * (1 - f));
  switch (sector) {
    case 0: return {value, t, p, alpha};
    case 1: return {q, value, p, alpha};
    case 2: return {p, value, t, alpha};
    case 3: return {p, q, value, alpha};
    case 4: return {t, p, value, alpha};
    default: return {value, p, q, alpha};
  }
}

Color Color::FromRgb255(int red, int green, int blue, int alpha) {
  auto channel = [](int v) { return static_cast<float>(std::clamp(v, 0, 255)) / 255.0f; };
  return {channel(red), channel(green), channel(blue), channel(alpha)};
}

int Color::To255(float channel) {
  if (!(channel > 0.0f)) return 0;  // NaN too
  // 0.5 gives 127.5, which rounds to 128.
  return static_cast<int>(std::lround(std::min(channel, 1.0f) * 255.0f));
}

}  // namespace engine
