// Reals as fixed-point text: no exponent form, at most 11 significant digits.
#pragma once

#include <string>

#include "platform/real.h"

// The value rounded half away from zero to `decimals` places (0 to 11; more
// act as 11), or at its 11th significant digit when the integer part is
// longer than 11 - decimals digits, the later positions written as "0".
// A minus sign for every value below zero, blanks in front up to `width`.
// With maxLength >= 0 the text is cut to that many characters and then made
// up with blanks to the smaller of width and maxLength.
std::string FormatFixed(Real value, int width, int decimals, int maxLength = -1);

// The longest text FormatFixedTo writes, with 11 decimals.
inline constexpr int kFixedTextMax = 52;

// The same text without blanks and cut: written to out, which holds at least
// kFixedTextMax characters; returns the number of characters.
int FormatFixedTo(Real value, int decimals, char* out);

// FormatFixed's text written to out, which holds at least kFixedTextMax
// characters and at least `width`: returns the number of characters.
int FormatFixedTo(Real value, int width, int decimals, int maxLength, char* out);
