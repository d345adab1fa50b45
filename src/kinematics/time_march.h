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

// One run's own variables: the time, the rod angle and the state, from
// t = 0 and fi2 = fi2o.
struct MarchRun {
  Real t{0};
  Real fi2;
  KinematicState s{};
};

inline MarchRun StartMarch(const MechanismParams& p) {
  MarchRun run;
  run.fi2 = p.fi2o;
  return run;
}

// One step of the run: the state at the run's t and fi2, consume(t, dt,
// state) when the step is handed on, the rod angle and t advanced. False
// when the run has ended: after the first step whose time reaches tEnd, or
// after a step whose addition did not make t grow.
template <class Consumer>
[[gnu::always_inline]] inline bool MarchStep(const MechanismParams& p, Real dt, MarchVariant variant, MarchRun& run,
                                             Consumer&& consume) {
  const Real zero(0);
  const Real two(2);
  KinematicState& s = run.s;
  const Real t = run.t;
  ComputeLinkage(p, t, run.fi2, s);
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
    run.fi2 = run.fi2 + s.w2 * dt + s.E2 * (dt * dt) / two;
  }
  run.t = t + dt;
  if (run.t - dt >= p.tEnd) return false;
  return run.t > t;  // t stopped growing: the end test could never be met
}

// Runs from t = 0 and fi2 = fi2o. consume(t, dt, state) is called for every
// step handed on; everyStep() at the start of every step, skipped or not (the
// caller's chance to be stopped during a long run).
template <class Consumer, class EveryStep>
void RunTimeMarch(const MechanismParams& p, Real dt, MarchVariant variant, Consumer&& consume, EveryStep&& everyStep) {
  MarchRun run = StartMarch(p);
  do everyStep();
  while (MarchStep(p, dt, variant, run, consume));
}

template <class Consumer>
void RunTimeMarch(const MechanismParams& p, Real dt, MarchVariant variant, Consumer&& consume) {
  RunTimeMarch(p, dt, variant, consume, [] {});
}
