// Point C travels along the moving rod from A by Sr = G * t^2: its position,
// and its motion by the composition of relative, transport and Coriolis parts.
#pragma once

#include "kinematics/kinematic_state.h"
#include "kinematics/mechanism_params.h"

// Fills Src, Cx and Cy. Needs fi1 and fi2 of the same t.
void LocatePointC(const MechanismParams& p, Real t, KinematicState& s);

// Fills Vrc, Wrc, Src, Wcx1, Wcy1, Vcx1, Vcy1, Vcx, Vcy, Vc, Wcor, Wcx, Wcy
// and Wc. Needs fi1, fi2, w1, w2 and E2 of the same t.
void ComputePointCMotion(const MechanismParams& p, Real t, KinematicState& s);
