// The slider-crank linkage at one time and rod angle: crank and rod rates,
// the positions of A, M and B, and the motion of B and M.
#pragma once

#include "kinematics/kinematic_state.h"
#include "kinematics/mechanism_params.h"

// Fills fi1, fi2, w1, w2, E2, Ax, Ay, Xm, Ym, Bx, By, Vb, Vmx, Vmy, Vm, Wb,
// Wmx, Wmy and Wm. The rod rates keep B's height constant; fi2 itself is the
// integrated angle the caller supplies.
void ComputeLinkage(const MechanismParams& p, Real t, Real fi2, KinematicState& s);

// Fills Wmt, Wmn and ROm from Vmx, Vmy, Vm, Wmx, Wmy and Wm as they stand.
// Requires Vm != 0. A straight path (Wmn = 0) has the largest real as ROm.
void ComputeCurvature(KinematicState& s);

// The rod's instantaneous centre of velocities P, the point of the rod's
// plane at rest: A - (OA w1 / w2) (cos fi1, sin fi1), where the line OA (at
// right angles to A's velocity) meets the vertical through B (at right angles
// to B's). From fi1, w1, w2, Ax and Ay; a rod that does not turn (w2 = 0)
// has it at infinity, a division by zero.
void LocateVelocityCentre(const KinematicState& s, Real& Px, Real& Py);
