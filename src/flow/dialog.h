// The parameter dialog.
#pragma once

#include <array>
#include <string>

#include "kinematics/mechanism_params.h"

// Asks for the ten values until a set that keeps OA < AB and AM <= AB is
// confirmed; returns it with text colour 15 set.
MechanismParams ReadParameters();

// The field that the dialog's row `i` (0 to 9) reads, in the order asked.
Real MechanismParams::*DialogField(int i);

// The dialog's two rules, each tested right after the value that completes
// it is read: OA < AB after AB, AM <= AB after AM.
bool CrankShorterThanRod(const MechanismParams& p);
bool PointMOnRod(const MechanismParams& p);

// The ten values of the last confirmed set as they were typed, in the order
// asked (OA, AB, R, FI1o, FI2, AM, G, E, t, dt); empty before the first.
const std::array<std::string, 10>& ConfirmedTexts();
