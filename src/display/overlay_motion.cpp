#include "display/overlay_motion.h"

#include <algorithm>
#include <cmath>

#include "kinematics/linkage.h"
#include "kinematics/point_c.h"
#include "platform/fault.h"

namespace overlay {

double Length(Vec v) { return std::sqrt(v.x * v.x + v.y * v.y); }  // no hypot: every frame needs dozens

namespace {
double D(Real r) { return r.ToDouble(); }
Vec V(Real x, Real y) { return {x.ToDouble(), y.ToDouble()}; }
}  // namespace

Motion MotionOf(const MechanismParams& p, Real t, const KinematicState& s) {
  Motion m;
  m.s = s;
  m.Vb = {D(s.Vb), 0};
  m.Wb = {D(s.Wb), 0};
  m.Vm = V(s.Vmx, s.Vmy);
  m.Wm = V(s.Wmx, s.Wmy);
  // Wmt / Vm is the same whichever sign the animation gave Vm (and Wmt with it).
  m.Wmt = s.Vm != Real(0) ? (D(s.Wmt) / D(s.Vm)) * m.Vm : Vec{};
  m.Wmn = m.Wm - m.Wmt;
  const double normal = Length(m.Wmn);
  if (s.ROm.ToDouble() != kRealMax && normal > 0) {
    m.centre = (D(s.ROm) / normal) * m.Wmn;
    m.hasCentre = std::isfinite(m.centre.x) && std::isfinite(m.centre.y);
  }
  m.w1 = D(s.w1), m.E = D(p.E), m.w2 = D(s.w2), m.E2 = D(s.E2);

  // The animation computes C's position only; its motion is the report's
  // computation on a copy, where an overflow leaves it out.
  KinematicState& c = m.s;
  m.hasC = Trapped([&] { ComputePointCMotion(p, t, c); });
  if (m.hasC) {
    const double fi2 = D(s.fi2);
    const Vec along{std::cos(fi2), std::sin(fi2)}, left{-along.y, along.x};
    m.Vrc = D(c.Vrc) * along;
    m.Ve = V(c.Vcx1, c.Vcy1);
    m.Vc = V(c.Vcx, c.Vcy);
    m.Wrc = D(c.Wrc) * along;
    m.We = V(c.Wcx1, c.Wcy1);
    m.Wcor = D(c.Wcor) * left;
    m.Wc = V(c.Wcx, c.Wcy);
  }
  Real Px, Py;
  m.hasP = Trapped([&] { LocateVelocityCentre(s, Px, Py); });
  if (m.hasP) m.P = V(Px, Py);
  return m;
}

double LongestVelocity(const Motion& m, PointsShown shown) {
  double longest = 0;
  if (shown.B) longest = Length(m.Vb);
  if (shown.M) longest = std::max(longest, Length(m.Vm));
  if (shown.C && m.hasC) longest = std::max({longest, Length(m.Vrc), Length(m.Ve), Length(m.Vc)});
  return longest;
}

double LongestAcceleration(const Motion& m, PointsShown shown) {
  double longest = 0;
  if (shown.B) longest = Length(m.Wb);
  if (shown.M) longest = std::max({longest, Length(m.Wm), Length(m.Wmt), Length(m.Wmn)});
  if (shown.C && m.hasC) longest = std::max({longest, Length(m.Wrc), Length(m.We), Length(m.Wcor), Length(m.Wc)});
  return longest;
}

}  // namespace overlay
