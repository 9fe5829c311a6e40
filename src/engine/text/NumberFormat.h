#pragma once
// Numbers written in the .NET number styles that the game's texts use:
// - fixed ("{0:F1}"): the exact binary value of the float, rounded half away from zero to
//   `decimals` places (12.25 gives "12.3", where printf would give "12.2");
// - general ("{0}" of a float): the shortest digits that read back as the same float, fixed
//   from 0.0001 up to below 1E+07, else scientific with a signed exponent of at least two
//   digits ("1E+07", "2.5E-06").
// Not-a-number is "NaN" and the infinities "∞" and "-∞" in both styles. The Append forms
// write into a buffer the caller keeps, so a text redrawn every frame allocates nothing.

#include <fmt/format.h>

#include <string>

namespace engine {

// `decimals` from 0 to 3 (the range over which a float's ties are found exactly).
void AppendFixed(fmt::memory_buffer& out, float value, int decimals);
std::string FormatFixed(float value, int decimals);

void AppendGeneral(fmt::memory_buffer& out, float value);
std::string FormatGeneral(float value);

}  // namespace engine
