// Reals as the shortest decimal text that reads back to the same real.
#pragma once

#include <string>

#include "platform/real.h"

// The longest text ShortestTextTo writes: a sign, 17 digits, a point and an
// exponent, or a sign, "0.0000" and 17 digits.
inline constexpr int kShortestTextMax = 32;

// The fewest significant digits (in plain or exponent form, as printf's %g
// writes them, the value rounded to nearest, halves to even) whose decimal
// value reads back exactly as `value`: converted to the nearest real, ties
// away from zero; below the smallest real it reads as 0 and above the
// largest not at all, as a typed number. 12 or 13 digits for most values,
// at most 14, fewer for short ones (0.5, 2, 0.1). Zero is "0".
// ShortestTextTo writes the text to out (not terminated) and returns its
// length.
int ShortestTextTo(Real value, char* out);
std::string ShortestText(Real value);
