#pragma once
// The engine's seedable random numbers. The draws are our own arithmetic over a 32-bit
// Mersenne Twister, so a seed gives the same game on every standard library.

#include "engine/core/Color.h"

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(std::uint32_t seed = 0) : generator_(seed) {}
  void Seed(std::uint32_t seed) { generator_.seed(seed); }

  // Uniform in [min, max); min when the range is empty.
  int Range(int min, int max_exclusive);
  // Uniform in [min, max].
  float Range(float min, float max);
  // Uniform in [0, 1].
  float Value();
  // A colour with hue, saturation and value drawn uniformly from the given ranges.
  Color ColorHsv(float hue_min, float hue_max, float sat_min, float sat_max, float value_min, float value_max);

 private:
  std::mt19937 generator_;
};

}  // namespace engine
