// Reals as the shortest decimal text that reads back to the same real.
#pragma once

#include <string>

#include "platform/real.h"

// The longest text ShortestTextTo writes: a sign, 16 digits, ".0"; or a
// sign, "0.0000" and 14 digits; or a sign, 14 digits, a point and an exponent.
inline constexpr int kShortestTextMax = 32;

// The decimal of the fewest significant digits that reads back exactly as
// `value` (converted to the nearest real, ties away from zero; below the
// smallest real it reads as 0 and above the largest not at all, as a typed
// number): at most 14 digits, fewer for short ones (0.5, 2, 0.1). Of several
// such decimals, the one nearest the value (halves to even). It is written
// as a float is, so that every reader takes it for one: plainly when its
// first digit stands at 10^-4 to 10^15, with ".0" when it is whole ("2.0",
// "0.0001", "1234567.5"), else in exponent form ("1e-05", "1.5e+20").
// ShortestTextTo writes the text to out (not terminated) and returns its
// length.
int ShortestTextTo(Real value, char* out);
std::string ShortestText(Real value);
