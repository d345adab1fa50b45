#include "kinematics/linkage.h"

void ComputeLinkage(const MechanismParams& p, Real t, Real fi2, KinematicState& s) {
  const Real two(2);
  s.fi1 = p.fi1o + p.E * (t * t) / two;
  s.w1 = p.E * t;
  s.fi2 = fi2;

  const Real c1 = Cos(s.fi1);
  const Real s1 = Sin(s.fi1);
  const Real c2 = Cos(s.fi2);
  const Real s2 = Sin(s.fi2);
  const Real w1 = s.w1;

  // Rod rates from the guide condition OA*w1*c1 + AB*w2*c2 = 0 and its derivative.
  s.w2 = -(p.OA / p.AB) * c1 * w1 / c2;
  const Real w2 = s.w2;
  s.E2 = (p.OA / p.AB) * (w1 * w1 * s1 - p.E * c1) / c2 + w2 * w2 * s2 / c2;
  const Real E2 = s.E2;

  // Products that several formulas share are formed once; the same operation
  // on the same operands gives the same real.
  const Real OAc1 = p.OA * c1;
  const Real OAs1 = p.OA * s1;
  s.Xm = OAc1 + p.AM * c2;
  s.Ym = OAs1 + p.AM * s2;
  s.Ax = OAc1;
  s.Ay = OAs1;
  s.Bx = OAc1 + p.AB * c2;
  s.By = OAs1 + p.AB * s2;

  const Real OAw1 = p.OA * w1;
  const Real VAx = -OAw1 * s1;  // velocity of A, x
  s.Vb = VAx - p.AB * w2 * s2;
  s.Vmx = VAx - p.AM * w2 * s2;
  s.Vmy = OAw1 * c1 + p.AM * w2 * c2;
  s.Vm = Sqrt(s.Vmx * s.Vmx + s.Vmy * s.Vmy);

  const Real w1w1 = w1 * w1;
  const Real w2w2 = w2 * w2;
  const Real minusOAw1w1 = -p.OA * w1w1;
  const Real AMw2w2 = p.AM * w2w2;
  const Real OAE = p.OA * p.E;
  const Real AME2 = p.AM * E2;
  s.Wb = -p.OA * (w1w1 * c1 + p.E * s1) - p.AB * (w2w2 * c2 + E2 * s2);
  s.Wmx = minusOAw1w1 * c1 - AMw2w2 * c2 - OAE * s1 - AME2 * s2;
  s.Wmy = minusOAw1w1 * s1 - AMw2w2 * s2 + OAE * c1 + AME2 * c2;
  s.Wm = Sqrt(s.Wmx * s.Wmx + s.Wmy * s.Wmy);
}

void ComputeCurvature(KinematicState& s) {
  s.Wmt = (s.Vmx * s.Wmx + s.Vmy * s.Wmy) / s.Vm;
  // Wm^2 >= Wmt^2 in exact arithmetic; rounding can push the difference
  // below zero when the acceleration is parallel to the velocity.
  Real normal2 = s.Wm * s.Wm - s.Wmt * s.Wmt;
  if (normal2 < Real(0)) normal2 = Real(0);
  s.Wmn = Sqrt(normal2);
  // A straight path: its radius of curvature is unbounded.
  s.ROm = s.Wmn == Real(0) ? Real::FromExact(kRealMax) : s.Vm * s.Vm / s.Wmn;
}

void LocateVelocityCentre(const KinematicState& s, Real& Px, Real& Py) {
  // A - (OA w1 / w2)(c1, s1) = A - (w1 / w2) A, since A = OA (c1, s1).
  const Real k = s.w1 / s.w2;
  Px = s.Ax - k * s.Ax;
  Py = s.Ay - k * s.Ay;
}
