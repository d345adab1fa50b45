// What a link or the page's controls give the program, checked by the
// program's own rules before anything is typed or set (src/web/checks.cpp).
#pragma once

#include "kinematics/mechanism_params.h"

// The last set of values that sc_check_values found good; false before the
// first.
bool LastCheckedValues(MechanismParams& p);
