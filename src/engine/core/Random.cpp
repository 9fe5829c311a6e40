/*
 * Turns raw 32-bit generator outputs into ranges and colours; every draw advances the one
 * generator, so the order of calls decides the results.
 */
#include "engine/core/Random.h"

namespace engine {

int Random::Range(int min, int max_exclusive) {
  // An empty range consumes no draw.
  if (max_exclusive <= min) return min;
  // Widened first, since the difference of two ints can overflow an int.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max_exclusive) - min);
  // Multiply-shift keeps the draw unbiased enough for a game and identical everywhere.
  const std::uint64_t draw = (static_cast<std::uint64_t>(generator_()) * span) >> 32;
  // For Range(2, 5) the span is 3; an output of 2147483648 gives draw 1, so 3.
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw));
}

float Random::Value() { return static_cast<float>(generator_()) / 4294967295.0f; }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

Color Random::ColorHsv(float hue_min, float hue_max, float sat_min, float sat_max, float value_min,
                       float value_max) {
  // Separate statements fix the order of the draws; as call arguments their order would be
  // unspecified.
  const float h = Range(hue_min, hue_max);
  const float s = Range(sat_min, sat_max);
  const float v = Range(value_min, value_max);
  return Color::FromHsv(h, s, v, 1.0f);
}

}  // namespace engine
