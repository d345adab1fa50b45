// The time march: step counts, the end test, the skip test, the rod angle's
// Taylor step, the two variants, and the faults of the step computations.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <vector>

#include "platform_support.h"
#include "kinematics/time_march.h"
#include "platform/backends/backend.h"
#include "sample_mechanism.h"

namespace {

MechanismParams Params(double tEnd, double dt) { return SampleMechanism(tEnd, dt); }

struct Call {
  Real t;
  Real dt;
  KinematicState s;
};

std::vector<Call> March(const MechanismParams& p, Real dt, MarchVariant variant = MarchVariant::Report) {
  std::vector<Call> calls;
  RunTimeMarch(p, dt, variant, [&](Real t, Real step, const KinematicState& s) { calls.push_back({t, step, s}); });
  return calls;
}

TEST(TimeMarch, NonPositiveFinalTimeEndsAfterTheFirstStep) {
  for (double tEnd : {0.0, -1.0}) {
    for (double dt : {0.1, 0.0, -0.1}) {
      MechanismParams p = Params(tEnd, dt);
      EXPECT_TRUE(March(p, p.dt).empty()) << tEnd << " " << dt;
    }
  }
}

TEST(TimeMarch, FinalTimeOfOneStepHandsOnOneStepAtTheEnteredRodAngle) {
  MechanismParams p = Params(0.25, 0.25);
  std::vector<Call> calls = March(p, p.dt);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].t, p.dt);
  EXPECT_EQ(calls[0].dt, p.dt);
  EXPECT_EQ(calls[0].s.fi2, p.fi2o);
}

TEST(TimeMarch, TimeIsSummedAndASumJustBelowTheEndTakesOneMoreStep) {
  // Look for a final time n * 0.1 that the summed time misses from below.
  const Real dt = Real::FromDouble(0.1);
  Real sum(0);
  int n = 0;
  Real tEnd;
  for (int k = 1; k <= 100 && n == 0; ++k) {
    sum = sum + dt;
    Real target = Real::FromDouble(k * 0.1);
    if ((sum + dt) - dt < target && sum < target) {
      n = k;
      tEnd = target;
    }
  }
  ASSERT_NE(n, 0);
  MechanismParams p = Params(0, 0.1);
  p.tEnd = tEnd;
  std::vector<Call> calls = March(p, dt);
  ASSERT_EQ(calls.size(), static_cast<size_t>(n) + 1);  // steps at dt .. (n + 1) dt
  Real t(0);
  for (const Call& c : calls) {
    t = t + dt;
    EXPECT_EQ(c.t, t);  // dt added k times, not k * dt
  }
  EXPECT_GT(calls.back().t, tEnd);
  // Two additions give exactly 2 dt.
  EXPECT_EQ(calls[1].t, Real(2) * dt);
}

TEST(TimeMarch, StepThatDoesNotAdvanceTimeEndsTheRun) {
  for (double dt : {0.0, -0.5}) {
    MechanismParams p = Params(2, dt);
    EXPECT_TRUE(March(p, p.dt).empty()) << dt;  // one skipped step, then the end
  }
}

TEST(TimeMarch, StillMechanismIsSkippedThroughToTheEnd) {
  MechanismParams still = Params(2, 0.1);
  still.E = Real(0);
  EXPECT_TRUE(March(still, still.dt).empty());
  EXPECT_TRUE(March(still, still.dt, MarchVariant::Animation).empty());
  still = Params(2, 0.1);
  still.OA = Real(0);
  EXPECT_TRUE(March(still, still.dt).empty());
}

TEST(TimeMarch, RodAngleAdvancesByTheTaylorStepAndKeepsBOnItsGuide) {
  MechanismParams p = Params(2, 0.002);
  std::vector<Call> calls = March(p, p.dt);
  ASSERT_EQ(calls.size(), 1000u);
  EXPECT_EQ(calls[0].s.fi2, p.fi2o);
  const KinematicState& first = calls[0].s;
  EXPECT_EQ(calls[1].s.fi2, first.fi2 + first.w2 * p.dt + first.E2 * (p.dt * p.dt) / Real(2));
  // The integrated angle follows the guide: B's height barely moves.
  const double height = std::sin(0.5) + 3 * std::sin(-0.2);
  for (const Call& c : calls) {
    ASSERT_NEAR(c.s.By.ToDouble(), height, 1e-4) << c.t.ToDouble();
    ASSERT_GT(c.s.Vm, Real(0));
    ASSERT_GT(c.s.Wm, Real(0));
  }
}

TEST(TimeMarch, AnimationNegatesSpeedAndAccelerationWhileMMovesLeft) {
  MechanismParams p = Params(3, 0.05);
  std::vector<Call> report = March(p, p.dt);
  std::vector<Call> animation = March(p, p.dt, MarchVariant::Animation);
  ASSERT_EQ(report.size(), animation.size());
  int left = 0, right = 0;
  for (size_t i = 0; i < report.size(); ++i) {
    const KinematicState& r = report[i].s;
    const KinematicState& a = animation[i].s;
    ASSERT_EQ(a.fi2, r.fi2);
    bool movesLeft = r.Vmx < Real(0);
    (movesLeft ? left : right)++;
    EXPECT_EQ(a.Vm, movesLeft ? -r.Vm : r.Vm);
    EXPECT_EQ(a.Wm, movesLeft ? -r.Wm : r.Wm);
    EXPECT_EQ(a.Wmt, movesLeft ? -r.Wmt : r.Wmt);
    EXPECT_EQ(a.Wmn, r.Wmn);
    EXPECT_EQ(a.ROm, r.ROm);
    EXPECT_GT(r.Vm, Real(0));
    // The animation places C on the rod; the report computes C's motion.
    EXPECT_EQ(a.Src, r.Src);
    EXPECT_NEAR(a.Cx.ToDouble(), (a.Ax + a.Src * Cos(a.fi2)).ToDouble(), 1e-9);
    EXPECT_NEAR(a.Cy.ToDouble(), (a.Ay + a.Src * Sin(a.fi2)).ToDouble(), 1e-9);
    EXPECT_EQ(a.Vc, Real(0));
    EXPECT_GT(r.Vc, Real(0));
  }
  EXPECT_GT(left, 0);
  EXPECT_GT(right, 0);
}

TEST(TimeMarch, MOnTheSliderRunsToTheEndOnAStraightPath) {
  // With AM = AB, M rides on the guide: its acceleration is parallel to its
  // velocity and Wm^2 - Wmt^2 is zero up to rounding, on either side of it.
  MechanismParams p = Params(20, 0.01);
  p.AM = p.AB;
  std::vector<Call> calls = March(p, p.dt);
  ASSERT_EQ(calls.size(), 2000u);
  int negative = 0, straight = 0;
  for (const Call& c : calls) {
    const KinematicState& s = c.s;
    Real difference = s.Wm * s.Wm - s.Wmt * s.Wmt;
    if (difference < Real(0)) ++negative;
    EXPECT_LE(s.Wmn.ToDouble(), 1e-5 * s.Wm.ToDouble());
    if (s.Wmn == Real(0)) {
      ++straight;
      EXPECT_EQ(s.ROm, Real::FromExact(kRealMax));
    }
  }
  EXPECT_GT(negative, 0);
  EXPECT_GE(straight, negative);
}

TEST(TimeMarchDeathTest, RodOfLengthZeroDividesByZeroAtTheFirstStep) {
  MechanismParams p = Params(1, 0.1);
  p.OA = Real(-1);
  p.AB = Real(0);
  EXPECT_EXIT(
      {
        StartHeadlessForTest("");
        dup2(2, 1);
        March(p, p.dt);
      },
      testing::ExitedWithCode(200), "Runtime error 200 at [0-9A-F]{4}:[0-9A-F]{4}\\.");
}

TEST(TimeMarchDeathTest, OverflowIsFault205) {
  MechanismParams p = Params(1, 0.1);
  p.E = Real::FromDouble(1e30);  // the acceleration of M squares beyond the largest real
  EXPECT_EXIT(
      {
        StartHeadlessForTest("");
        dup2(2, 1);
        March(p, p.dt);
      },
      testing::ExitedWithCode(205), "Runtime error 205 at [0-9A-F]{4}:[0-9A-F]{4}\\.");
}

}  // namespace
