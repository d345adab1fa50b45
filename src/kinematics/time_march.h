// The time march: steps time from 0 by a fixed step, has the linkage and
// point C computed at each step, hands the steps where M moves and
// accelerates to a consumer, and advances the rod angle by a Taylor step.
#pragma once

#include "kinematics/kinematic_state.h"
#include "kinematics/linkage.h"
#include "kinematics/mechanism_params.h"
#include "kinematics/point_c.h"

enum class MarchVariant {
  Animation,  // C's position only; Vm and Wm negated while M moves left
  Report,     // C's full motion; Vm and Wm as magnitudes
};

// Runs from t = 0 and fi2 = fi2o. consume(t, dt, state) is called for every
// step handed on; everyStep() at the start of every step, skipped or not (the
// caller's chance to be stopped during a long run). The run ends after the
// first step whose time reaches tEnd, or after a step whose addition did not
// make t grow.
template <class Consumer, class EveryStep>
void RunTimeMarch(const MechanismParams& p, Real dt, MarchVariant variant, Consumer&& consume, EveryStep&& everyStep) {
  const Real zero(0);
  const Real two(2);
  KinematicState s{};
  Real t(0);
  Real fi2 = p.fi2o;
  for (;;) {
    everyStep();
    ComputeLinkage(p, t, fi2, s);
    if (variant == MarchVariant::Animation) {
      LocatePointC(p, t, s);
      if (s.Vmx < zero) {
        s.Wm = -s.Wm;
        s.Vm = -s.Vm;
      }
    }
    if (!(s.Wm == zero || s.Vm == zero)) {
      ComputeCurvature(s);
      if (variant == MarchVariant::Report) ComputePointCMotion(p, t, s);
      const KinematicState& view = s;
      consume(t, dt, view);
      fi2 = fi2 + s.w2 * dt + s.E2 * (dt * dt) / two;
    }
    const Real before = t;
    t = t + dt;
    if (t - dt >= p.tEnd) break;
    if (!(t > before)) break;  // t stopped growing: the end test could never be met
  }
}

template <class Consumer>
void RunTimeMarch(const MechanismParams& p, Real dt, MarchVariant variant, Consumer&& consume) {
  RunTimeMarch(p, dt, variant, consume, [] {});
}
