// What a link or the page's controls give the program, checked by the
// program's own rules before anything is typed or set.
#pragma once

#include <string>

#include "kinematics/mechanism_params.h"

// The ten values of the dialog (OA, AB, R, FI1o, FI2, AM, G, E, t, dt), each
// the text of a row typed into it. Read as the dialog reads them, in its
// order, with its two rules tested where it tests them. True with the set
// in `p`; `json` gets the page's answer either way:
//   {"typed":[the number of each row, as the dialog takes it], "values":[...]}
//   {"error":"empty", "value":I}             row I (from 0) holds no number
//   {"error":"number", "value":I, "typed":T} T is no number (fault 106)
//   {"error":"OA<AB"} or {"error":"AM<=AB"}   a broken rule
bool CheckTypedValues(const char* const (&texts)[10], MechanismParams& p, std::string& json);
