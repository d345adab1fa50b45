// The syntax of a typed number.
#pragma once

#include <string_view>

#include "platform/real.h"

// Parses one run of characters (no blanks). Returns false on a malformed run
// or a value beyond the limits.
bool ParseReal(std::string_view run, Real& value);
