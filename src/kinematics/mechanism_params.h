// The ten values typed in the parameter dialog.
#pragma once

#include "platform/real.h"

struct MechanismParams {
  Real OA;    // crank length, O to A
  Real AB;    // rod length, A to B
  Real R;     // wheel radius at B
  Real fi1o;  // crank angle at t = 0, radians
  Real fi2o;  // rod angle at t = 0, radians
  Real AM;    // distance of M from A along the rod
  Real G;     // coefficient of the relative law Sr = G * t^2
  Real E;     // angular acceleration of the crank
  Real tEnd;  // final time of the march
  Real dt;    // time step as typed
};
