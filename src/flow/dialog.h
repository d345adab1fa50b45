// The parameter dialog.
#pragma once

#include <array>
#include <string>

#include "kinematics/mechanism_params.h"

// Asks for the ten values until a set that keeps OA < AB and AM <= AB is
// confirmed; returns it with text colour 15 set.
MechanismParams ReadParameters();

// The ten values of the last confirmed set as they were typed, in the order
// asked (OA, AB, R, FI1o, FI2, AM, G, E, t, dt); empty before the first.
const std::array<std::string, 10>& ConfirmedTexts();
