// A mechanism that moves throughout a run: M and C travel, nothing degenerate.
#pragma once

#include "kinematics/mechanism_params.h"

inline MechanismParams SampleMechanism(double tEnd, double dt) {
  MechanismParams p;
  p.OA = Real(1);
  p.AB = Real(3);
  p.R = Real::FromDouble(0.2);
  p.fi1o = Real::FromDouble(0.5);
  p.fi2o = Real::FromDouble(-0.2);
  p.AM = Real::FromDouble(1.5);
  p.G = Real::FromDouble(0.4);
  p.E = Real(2);
  p.tEnd = Real::FromDouble(tEnd);
  p.dt = Real::FromDouble(dt);
  return p;
}
