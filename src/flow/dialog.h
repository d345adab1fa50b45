// The parameter dialog.
#pragma once

#include "kinematics/mechanism_params.h"

// Asks for the ten values until a set that keeps OA < AB and AM <= AB is
// confirmed; returns it with text colour 15 set.
MechanismParams ReadParameters();
