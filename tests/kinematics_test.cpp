// The linkage and point C against physics: velocities and accelerations agree
// with finite differences of positions taken from the geometry alone.
#include <gtest/gtest.h>

#include <cmath>

#include "kinematics/linkage.h"
#include "kinematics/point_c.h"

namespace {

// Plain-double inputs of one linkage. The tables fill it by position, so the field order matters:
// in {1, 3, 1.5, 0.5, -0.2, 2, 0.4}, AM is 1.5, E is 2 and G, the last, is 0.4.
struct Mechanism {
  double OA, AB, AM, fi1o, fi2o, E, G;
};

// R, tEnd and dt get fixed values because no case varies them; the tests pass the time to the
// computations directly.
MechanismParams Params(const Mechanism& m) {
  MechanismParams p;
  p.OA = Real::FromDouble(m.OA);
  p.AB = Real::FromDouble(m.AB);
  p.R = Real::FromDouble(0.2);
  p.fi1o = Real::FromDouble(m.fi1o);
  p.fi2o = Real::FromDouble(m.fi2o);
  p.AM = Real::FromDouble(m.AM);
  p.G = Real::FromDouble(m.G);
  p.E = Real::FromDouble(m.E);
  p.tEnd = Real(1);
  p.dt = Real::FromDouble(0.1);
  return p;
}

struct Vec {
  double x, y;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
// The factor stands on the left only, so Rate and Rate2 write their scale and the 2.0 first; that
// lets one template serve both double and Vec.
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y}; }
double Norm(Vec a) { return std::hypot(a.x, a.y); }
double Cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
Vec Unit(double angle) { return {std::cos(angle), std::sin(angle)}; }

// The mechanism moved as the guide demands: the crank by its law, the rod at
// the angle that keeps B at its starting height (same branch as fi2o).
struct Geometry {
  Mechanism m;
  double Fi1(double t) const { return m.fi1o + m.E * t * t / 2; }
  // Solves OA sin(fi1) + AB sin(fi2) = h for fi2, with h the height of B at t = 0. asin yields
  // angles within ±pi/2, so fi2o must lie there, and the crank must not carry A further than AB
  // from the guide, or the result is NaN. With the first mechanism at t = 0.9, fi1 = 1.31 and h =
  // -0.117, which gives fi2 of about -0.369.
  double Fi2(double t) const {
    double h = m.OA * std::sin(m.fi1o) + m.AB * std::sin(m.fi2o);
    return std::asin((h - m.OA * std::sin(Fi1(t))) / m.AB);
  }
  Vec A(double t) const { return m.OA * Unit(Fi1(t)); }
  Vec RodPoint(double t, double s) const { return A(t) + s * Unit(Fi2(t)); }
  Vec B(double t) const { return RodPoint(t, m.AB); }
  Vec M(double t) const { return RodPoint(t, m.AM); }
  // The distance from A along the rod is signed: a negative G puts C on the far side of A from B.
  Vec C(double t) const { return RodPoint(t, m.G * t * t); }
};

// Step of the differences in time. Their truncation error shrinks with kH^2 (1e-6), while rounding
// in the second difference grows as 1/kH^2, so a much smaller step would spoil the accelerations.
constexpr double kH = 1e-3;

template <class F>
auto Rate(F f, double t) {
  return (1 / (2 * kH)) * (f(t + kH) - f(t - kH));
}
template <class F>
auto Rate2(F f, double t) {
  return (1 / (kH * kH)) * ((f(t + kH) - 2.0 * f(t)) + f(t - kH));
}
// The same central difference as Rate, for the angle methods of Geometry named by member pointer.
double Fd(double (Geometry::*f)(double) const, const Geometry& g, double t) {
  return (std::invoke(f, g, t + kH) - std::invoke(f, g, t - kH)) / (2 * kH);
}
double Fd2(double (Geometry::*f)(double) const, const Geometry& g, double t) {
  return (std::invoke(f, g, t + kH) - 2 * std::invoke(f, g, t) + std::invoke(f, g, t - kH)) / (kH * kH);
}

// The tolerance is absolute near zero and relative for large values: 2e-5 for an expected 0, about
// 2e-3 for 100.
void ExpectNear(double actual, double expected, const char* what) {
  EXPECT_NEAR(actual, expected, 2e-5 * (1 + std::fabs(expected))) << what;
}

struct Case {
  Mechanism m;
  double t;
};

// OA, E and t are non-zero throughout, so the crank is turning. A new row also needs M in motion,
// since the curvature checks divide by its speed.
const Case kCases[] = {
    {{1, 3, 1.5, 0.5, -0.2, 2, 0.4}, 0.3},
    {{1, 3, 1.5, 0.5, -0.2, 2, 0.4}, 0.9},
    {{1, 3, 1.5, 0.5, -0.2, 2, 0.4}, 1.7},
    {{0.5, 2, 2, 2, 0.3, -1.5, -0.7}, 0.5},  // AM = AB, slowing crank, C behind A
    {{0.5, 2, 0, 2, 0.3, -1.5, 1.1}, 1.2},   // AM = 0
    {{-0.8, 2, 0.4, -1, 0.1, 0.7, 2.5}, 1},  // negative OA
    {{-0.8, 2, 0.4, -1, 0.1, 0.7, 2.5}, 2},
};

TEST(Linkage, RatesAgreeWithFiniteDifferencesOfPositions) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "OA=" << c.m.OA << " AM=" << c.m.AM << " t=" << c.t);
    Geometry g{c.m};
    KinematicState s{};
    // The rod angle is an input here. Taking it from the closed geometry keeps integration error
    // out of the comparison.
    ComputeLinkage(Params(c.m), Real::FromDouble(c.t), Real::FromDouble(g.Fi2(c.t)), s);

    ExpectNear(s.fi1.ToDouble(), g.Fi1(c.t), "fi1");
    ExpectNear(s.w1.ToDouble(), Fd(&Geometry::Fi1, g, c.t), "w1");
    ExpectNear(s.w2.ToDouble(), Fd(&Geometry::Fi2, g, c.t), "w2");
    ExpectNear(s.E2.ToDouble(), Fd2(&Geometry::Fi2, g, c.t), "E2");

    Vec a = g.A(c.t), b = g.B(c.t), m = g.M(c.t);
    ExpectNear(s.Ax.ToDouble(), a.x, "Ax");
    ExpectNear(s.Ay.ToDouble(), a.y, "Ay");
    ExpectNear(s.Bx.ToDouble(), b.x, "Bx");
    ExpectNear(s.By.ToDouble(), b.y, "By");
    ExpectNear(s.Xm.ToDouble(), m.x, "Xm");
    ExpectNear(s.Ym.ToDouble(), m.y, "Ym");

    auto B = [&](double t) { return g.B(t); };
    auto M = [&](double t) { return g.M(t); };
    // The height of B is constant by construction, so only rounding is left to differentiate and
    // the bound can be far tighter than in ExpectNear. Vb and Wb are therefore compared with the x
    // components alone.
    EXPECT_NEAR(Rate(B, c.t).y, 0, 1e-9) << "B stays on its guide";
    ExpectNear(s.Vb.ToDouble(), Rate(B, c.t).x, "Vb");
    ExpectNear(s.Wb.ToDouble(), Rate2(B, c.t).x, "Wb");
    Vec v = Rate(M, c.t), acc = Rate2(M, c.t);
    ExpectNear(s.Vmx.ToDouble(), v.x, "Vmx");
    ExpectNear(s.Vmy.ToDouble(), v.y, "Vmy");
    ExpectNear(s.Vm.ToDouble(), Norm(v), "Vm");
    ExpectNear(s.Wmx.ToDouble(), acc.x, "Wmx");
    ExpectNear(s.Wmy.ToDouble(), acc.y, "Wmy");
    ExpectNear(s.Wm.ToDouble(), Norm(acc), "Wm");

    // Path of M: tangential acceleration is the rate of the speed, the normal
    // one |v x a| / |v|, the radius |v|^3 / |v x a|.
    ComputeCurvature(s);
    // The speed is itself a difference, so differencing it again samples positions out to t ± 2
    // kH. The result is signed: negative while M slows down.
    auto speedM = [&](double t) { return Norm(Rate(M, t)); };
    ExpectNear(s.Wmt.ToDouble(), (speedM(c.t + kH) - speedM(c.t - kH)) / (2 * kH), "Wmt");
    ExpectNear(s.Wmn.ToDouble(), std::fabs(Cross(v, acc)) / Norm(v), "Wmn");
    // With AM = AB, M is B and moves in a straight line; the cross product is then only rounding
    // noise and gives no usable radius.
    if (c.m.AM != c.m.AB) {
      double radius = std::pow(Norm(v), 3) / std::fabs(Cross(v, acc));
      EXPECT_NEAR(s.ROm.ToDouble(), radius, 1e-4 * radius) << "ROm";
    }
  }
}

TEST(Linkage, PointMAtACirclesWithTheCrank) {
  // M at A: tangential acceleration OA*E, normal OA*w1^2, radius OA.
  for (double t : {0.25, 1.0, 3.5}) {
    Mechanism m{1.3, 2.5, 0, 0.4, -0.3, 0.8, 0};
    KinematicState s{};
    // The rod angle stays at -0.3 for every t, although the crank turns: with AM = 0 the position
    // of M does not depend on it.
    ComputeLinkage(Params(m), Real::FromDouble(t), Real::FromDouble(-0.3), s);
    EXPECT_EQ(s.Xm, s.Ax);
    EXPECT_EQ(s.Ym, s.Ay);
    ComputeCurvature(s);
    // From w1 = E t: at t = 1, w1 is 0.8, so Wmt = 1.04 and Wmn = 1.3 * 0.64 = 0.832.
    double w1 = 0.8 * t;
    EXPECT_NEAR(s.Wmt.ToDouble(), 1.3 * 0.8, 1e-9);
    EXPECT_NEAR(s.Wmn.ToDouble(), 1.3 * w1 * w1, 1e-9 * (1 + w1 * w1));
    EXPECT_NEAR(s.ROm.ToDouble(), 1.3, 1e-8);
  }
}

TEST(Linkage, MStandsStillInTheSkippedCases) {
  struct Still {
    Mechanism m;
    double t;
  };
  const Still cases[] = {
      {{1, 3, 1.5, 0.5, -0.2, 2, 0.4}, 0},    // from rest at t = 0
      {{1, 3, 1.5, 0.5, -0.2, 0, 0.4}, 2.5},  // E = 0
      {{0, 3, 1.5, 0.5, -0.2, 2, 0.4}, 2.5},  // OA = 0
  };
  for (const Still& c : cases) {
    KinematicState s{};
    // The starting angle fi2o is the exact rod angle in all three cases, because A has not left
    // its starting place.
    ComputeLinkage(Params(c.m), Real::FromDouble(c.t), Real::FromDouble(c.m.fi2o), s);
    EXPECT_EQ(s.Vm, Real(0)) << c.m.OA << " " << c.m.E << " " << c.t;
    EXPECT_EQ(s.w2, Real(0));
  }
  // At t = 0 the rod already accelerates: E2 = -(OA/AB)*E*c1/c2, and Wm is not 0.
  KinematicState s{};
  ComputeLinkage(Params(cases[0].m), Real(0), Real::FromDouble(-0.2), s);
  EXPECT_EQ(s.w1, Real(0));
  // Differentiating the constant height of B twice, with both angular velocities zero, leaves OA E
  // cos(fi1) + AB E2 cos(fi2) = 0; here E2 is about -0.597.
  EXPECT_NEAR(s.E2.ToDouble(), -(1.0 / 3) * 2 * std::cos(0.5) / std::cos(-0.2), 1e-11);
  EXPECT_GT(s.Wm, Real(0));
}

// One state is filled in stages, linkage first, then the place of C, then its motion, and each
// part is checked against differences of the geometry.
TEST(PointC, AbsoluteMotionIsTransportPlusRelativePlusCoriolis) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "G=" << c.m.G << " t=" << c.t);
    Geometry g{c.m};
    MechanismParams p = Params(c.m);
    Real t = Real::FromDouble(c.t);
    KinematicState s{};
    ComputeLinkage(p, t, Real::FromDouble(g.Fi2(c.t)), s);
    LocatePointC(p, t, s);
    Vec pos = g.C(c.t);
    ExpectNear(s.Src.ToDouble(), c.m.G * c.t * c.t, "Src");
    ExpectNear(s.Cx.ToDouble(), pos.x, "Cx");
    ExpectNear(s.Cy.ToDouble(), pos.y, "Cy");

    ComputePointCMotion(p, t, s);
    auto C = [&](double tt) { return g.C(tt); };
    Vec v = Rate(C, c.t), a = Rate2(C, c.t);
    ExpectNear(s.Vcx.ToDouble(), v.x, "Vcx");
    ExpectNear(s.Vcy.ToDouble(), v.y, "Vcy");
    ExpectNear(s.Vc.ToDouble(), Norm(v), "Vc");
    ExpectNear(s.Wcx.ToDouble(), a.x, "Wcx");
    ExpectNear(s.Wcy.ToDouble(), a.y, "Wcy");
    ExpectNear(s.Wc.ToDouble(), Norm(a), "Wc");

    // Transport: the rod point that C occupies, followed at a fixed distance.
    double here = c.m.G * c.t * c.t;
    // The distance is frozen at its value for c.t while tt varies; using G * tt * tt would give
    // the absolute motion of C instead.
    auto P = [&](double tt) { return g.RodPoint(tt, here); };
    ExpectNear(s.Vcx1.ToDouble(), Rate(P, c.t).x, "Vcx1");
    ExpectNear(s.Vcy1.ToDouble(), Rate(P, c.t).y, "Vcy1");
    ExpectNear(s.Wcx1.ToDouble(), Rate2(P, c.t).x, "Wcx1");
    ExpectNear(s.Wcy1.ToDouble(), Rate2(P, c.t).y, "Wcy1");

    // Relative: along the rod by Sr = G t^2; Coriolis 2 w2 Vrc on the left normal.
    ExpectNear(s.Vrc.ToDouble(), 2 * c.m.G * c.t, "Vrc");
    ExpectNear(s.Wrc.ToDouble(), 2 * c.m.G, "Wrc");
    Vec u = Unit(g.Fi2(c.t)), n{-u.y, u.x};
    // Removing the transport and relative parts from the absolute acceleration leaves the Coriolis
    // part. Its projection on n keeps the sign: positive when w2 and Vrc have the same sign.
    Vec coriolis = (a - Rate2(P, c.t)) - (2 * c.m.G) * u;
    ExpectNear(s.Wcor.ToDouble(), Dot(coriolis, n), "Wcor");
  }
}

// At t = 0 the distance G t^2 and both velocities vanish exactly, hence the strict equalities, but
// the relative acceleration is already 2 G.
TEST(PointC, StartsAtA) {
  MechanismParams p = Params({1, 3, 1.5, 0.5, -0.2, 2, 0.4});
  KinematicState s{};
  ComputeLinkage(p, Real(0), p.fi2o, s);
  LocatePointC(p, Real(0), s);
  EXPECT_EQ(s.Cx, s.Ax);
  EXPECT_EQ(s.Cy, s.Ay);
  ComputePointCMotion(p, Real(0), s);
  EXPECT_EQ(s.Vrc, Real(0));
  EXPECT_EQ(s.Wcor, Real(0));
  EXPECT_EQ(s.Vc, Real(0));
  EXPECT_EQ(s.Wrc, Real(2) * p.G);
}

}  // namespace
