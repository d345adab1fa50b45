#include "kinematics/point_c.h"

void LocatePointC(const MechanismParams& p, Real t, KinematicState& s) {
  s.Src = p.G * (t * t);
  s.Cx = p.OA * Cos(s.fi1) + s.Src * Cos(s.fi2);
  s.Cy = p.OA * Sin(s.fi1) + s.Src * Sin(s.fi2);
}

void ComputePointCMotion(const MechanismParams& p, Real t, KinematicState& s) {
  const Real two(2);
  const Real c1 = Cos(s.fi1);
  const Real s1 = Sin(s.fi1);
  const Real c2 = Cos(s.fi2);
  const Real s2 = Sin(s.fi2);
  const Real w1 = s.w1;
  const Real w2 = s.w2;
  const Real E2 = s.E2;

  // Relative motion along the rod.
  s.Vrc = two * p.G * t;
  s.Wrc = two * p.G;
  s.Src = p.G * (t * t);
  const Real Src = s.Src;

  // Transport motion: the rod point that C occupies.
  const Real minusOAw1w1 = -p.OA * (w1 * w1);
  const Real Srcw2w2 = Src * (w2 * w2);
  const Real OAE = p.OA * p.E;
  const Real SrcE2 = Src * E2;
  s.Wcx1 = minusOAw1w1 * c1 - Srcw2w2 * c2 - OAE * s1 - SrcE2 * s2;
  s.Wcy1 = minusOAw1w1 * s1 - Srcw2w2 * s2 + OAE * c1 + SrcE2 * c2;
  const Real OAw1 = p.OA * w1;
  const Real Srcw2 = Src * w2;
  s.Vcx1 = -OAw1 * s1 - Srcw2 * s2;
  s.Vcy1 = OAw1 * c1 + Srcw2 * c2;

  // Absolute velocity: transport plus relative.
  s.Vcx = s.Vcx1 + s.Vrc * c2;
  s.Vcy = s.Vcy1 + s.Vrc * s2;
  s.Vc = Sqrt(s.Vcx * s.Vcx + s.Vcy * s.Vcy);

  // Absolute acceleration: transport plus relative plus Coriolis, the last
  // along the rod's left normal (-s2, c2).
  s.Wcor = two * w2 * s.Vrc;
  s.Wcx = s.Wcx1 + s.Wrc * c2 - s.Wcor * s2;
  s.Wcy = s.Wcy1 + s.Wrc * s2 + s.Wcor * c2;
  s.Wc = Sqrt(s.Wcx * s.Wcx + s.Wcy * s.Wcy);
}
