// Reals as the shortest decimal text that reads back to the same real.
#pragma once

#include <string>

#include "platform/real.h"

// The fewest significant digits (in plain or exponent form, as printf's %g
// writes them) whose decimal value, read as a double and rounded to the
// real's 40 bits, is `value` again: 12 or 13 digits for most values, fewer
// for short ones (0.5, 2, 0.1). Zero is "0".
std::string ShortestText(Real value);
