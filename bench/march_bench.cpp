// The time march in its report variant, in Real and in plain double, with a
// consumer that prints every block to the printer channel on /dev/null. Per
// step.
#include <benchmark/benchmark.h>

#include <cmath>

#include "kinematics/time_march.h"
#include "platform/backends/backend.h"
#include "platform/printer.h"
#include "platform/settings.h"
#include "platform_support.h"
#include "report/report.h"
#include "sample_mechanism.h"

namespace {

MechanismParams BenchParams() { return SampleMechanism(10, 0.001); }

// Called before the timed loop, so opening the printer is not in the time. OpenPrinter comes after
// the path is set.
void OpenNullPrinter() {
  StartHeadlessForTest("");
  gSettings.printer = "/dev/null";
  OpenPrinter();
}

// The same state in doubles.
struct DoubleState {
  double fi1, fi2, w1, w2, E2, Ax, Ay, Xm, Ym, Bx, By, Vb, Vmx, Vmy, Vm, Wb, Wmx, Wmy, Wm, Wmt, Wmn, ROm, Src, Vrc,
      Wrc, Vcx1, Vcy1, Wcx1, Wcy1, Wcor, Vcx, Vcy, Vc, Wcx, Wcy, Wc;
};

struct DoubleParams {
  double OA, AB, fi1o, fi2o, AM, G, E, tEnd;
};

// The report variant of the march, formula for formula, in double.
template <class Consumer>
void DoubleMarch(const DoubleParams& p, double dt, Consumer&& consume) {
  DoubleState s{};
  double t = 0, fi2 = p.fi2o;
  for (;;) {
    s.fi1 = p.fi1o + p.E * (t * t) / 2;
    s.w1 = p.E * t;
    s.fi2 = fi2;
    const double c1 = std::cos(s.fi1), s1 = std::sin(s.fi1), c2 = std::cos(s.fi2), s2 = std::sin(s.fi2);
    const double w1 = s.w1;
    // B's height, OA sin fi1 + AB sin fi2, stays constant: its first derivative gives w2, its
    // second gives E2 below. Both divide by cos fi2, so they can grow without bound as the rod
    // nears the vertical.
    s.w2 = -(p.OA / p.AB) * c1 * w1 / c2;
    const double w2 = s.w2;
    s.E2 = (p.OA / p.AB) * (w1 * w1 * s1 - p.E * c1) / c2 + w2 * w2 * s2 / c2;
    const double E2 = s.E2;
    s.Xm = p.OA * c1 + p.AM * c2;
    s.Ym = p.OA * s1 + p.AM * s2;
    s.Ax = p.OA * c1;
    s.Ay = p.OA * s1;
    s.Bx = p.OA * c1 + p.AB * c2;
    s.By = p.OA * s1 + p.AB * s2;
    s.Vb = -p.OA * w1 * s1 - p.AB * w2 * s2;
    s.Vmx = -p.OA * w1 * s1 - p.AM * w2 * s2;
    s.Vmy = p.OA * w1 * c1 + p.AM * w2 * c2;
    s.Vm = std::sqrt(s.Vmx * s.Vmx + s.Vmy * s.Vmy);
    s.Wb = -p.OA * (w1 * w1 * c1 + p.E * s1) - p.AB * (w2 * w2 * c2 + E2 * s2);
    s.Wmx = -p.OA * (w1 * w1) * c1 - p.AM * (w2 * w2) * c2 - p.OA * p.E * s1 - p.AM * E2 * s2;
    s.Wmy = -p.OA * (w1 * w1) * s1 - p.AM * (w2 * w2) * s2 + p.OA * p.E * c1 + p.AM * E2 * c2;
    s.Wm = std::sqrt(s.Wmx * s.Wmx + s.Wmy * s.Wmy);
    // Keeps Vm = 0 out of the division below. At t = 0 the crank has w1 = 0, so Vm is 0 and the
    // state is neither handed on nor used to advance fi2, which still holds fi2o at t = dt.
    if (!(s.Wm == 0 || s.Vm == 0)) {
      s.Wmt = (s.Vmx * s.Wmx + s.Vmy * s.Wmy) / s.Vm;
      // Rounding can leave Wmt slightly larger than Wm when the acceleration lies along the
      // velocity; a negative difference then counts as 0 before the square root.
      double n2 = s.Wm * s.Wm - s.Wmt * s.Wmt;
      s.Wmn = std::sqrt(n2 < 0 ? 0 : n2);
      s.ROm = s.Wmn == 0 ? 1.7e38 : s.Vm * s.Vm / s.Wmn;
      const double cc1 = std::cos(s.fi1), ss1 = std::sin(s.fi1), cc2 = std::cos(s.fi2), ss2 = std::sin(s.fi2);
      // Derivatives of the slide Src = G t^2 along the rod: G = 0.5 and t = 2 give Src = 2, Vrc =
      // 2, Wrc = 1.
      s.Vrc = 2 * p.G * t;
      s.Wrc = 2 * p.G;
      s.Src = p.G * (t * t);
      // Wmx's form with Src in place of AM: the acceleration of the rod's point where C now is.
      // The relative and Coriolis parts are added below.
      s.Wcx1 = -p.OA * (w1 * w1) * cc1 - s.Src * (w2 * w2) * cc2 - p.OA * p.E * ss1 - s.Src * E2 * ss2;
      s.Wcy1 = -p.OA * (w1 * w1) * ss1 - s.Src * (w2 * w2) * ss2 + p.OA * p.E * cc1 + s.Src * E2 * cc2;
      s.Vcx1 = -p.OA * w1 * ss1 - s.Src * w2 * ss2;
      s.Vcy1 = p.OA * w1 * cc1 + s.Src * w2 * cc2;
      s.Vcx = s.Vcx1 + s.Vrc * cc2;
      s.Vcy = s.Vcy1 + s.Vrc * ss2;
      s.Vc = std::sqrt(s.Vcx * s.Vcx + s.Vcy * s.Vcy);
      s.Wcor = 2 * w2 * s.Vrc;
      s.Wcx = s.Wcx1 + s.Wrc * cc2 - s.Wcor * ss2;
      s.Wcy = s.Wcy1 + s.Wrc * ss2 + s.Wcor * cc2;
      s.Wc = std::sqrt(s.Wcx * s.Wcx + s.Wcy * s.Wcy);
      consume(t, dt, s);
      // Only fi2 is integrated, by a second-order step from this state's w2 and E2, so its error
      // accumulates; fi1 is worked out afresh from t.
      fi2 = fi2 + s.w2 * dt + s.E2 * (dt * dt) / 2;
    }
    const double before = t;
    t = t + dt;
    // Tests the step just done, so the march ends with the first t at or past tEnd: dt = 0.1 and
    // tEnd = 0.25 give 0.1, 0.2, 0.3. The second test stops a t that no longer grows, as with dt =
    // 0.
    if (t - dt >= p.tEnd || !(t > before)) break;
  }
}

DoubleParams ToDouble(const MechanismParams& p) {
  return {p.OA.ToDouble(), p.AB.ToDouble(), p.fi1o.ToDouble(), p.fi2o.ToDouble(),
          p.AM.ToDouble(), p.G.ToDouble(),  p.E.ToDouble(),    p.tEnd.ToDouble()};
}

// The block of a double state, printed as the report prints it.
void PrintDoubleBlock(double t, const DoubleState& d) {
  // Ax, Ay, Bx and By are not carried over; a field that the printed block comes to need must be
  // added here.
  KinematicState s;
  s.fi1 = Real::FromExact(d.fi1), s.fi2 = Real::FromExact(d.fi2), s.w1 = Real::FromExact(d.w1);
  s.w2 = Real::FromExact(d.w2), s.E2 = Real::FromExact(d.E2), s.Xm = Real::FromExact(d.Xm);
  s.Ym = Real::FromExact(d.Ym), s.Vmx = Real::FromExact(d.Vmx), s.Vmy = Real::FromExact(d.Vmy);
  s.Vm = Real::FromExact(d.Vm), s.Vb = Real::FromExact(d.Vb), s.Wmx = Real::FromExact(d.Wmx);
  s.Wmy = Real::FromExact(d.Wmy), s.Wm = Real::FromExact(d.Wm), s.Wb = Real::FromExact(d.Wb);
  s.Wmn = Real::FromExact(d.Wmn), s.Wmt = Real::FromExact(d.Wmt), s.ROm = Real::FromExact(d.ROm);
  s.Vcx1 = Real::FromExact(d.Vcx1), s.Vcy1 = Real::FromExact(d.Vcy1), s.Src = Real::FromExact(d.Src);
  s.Vrc = Real::FromExact(d.Vrc), s.Wrc = Real::FromExact(d.Wrc), s.Vcx = Real::FromExact(d.Vcx);
  s.Vcy = Real::FromExact(d.Vcy), s.Vc = Real::FromExact(d.Vc), s.Wcor = Real::FromExact(d.Wcor);
  s.Wcx = Real::FromExact(d.Wcx), s.Wcy = Real::FromExact(d.Wcy), s.Wc = Real::FromExact(d.Wc);
  s.Wcx1 = Real::FromExact(d.Wcx1), s.Wcy1 = Real::FromExact(d.Wcy1);
  PrintStepBlock(Real::FromExact(t), s);
}

void BM_MarchRealFormatted(benchmark::State& state) {
  const MechanismParams p = BenchParams();
  OpenNullPrinter();
  int64_t steps = 0;
  for (auto _ : state) {
    RunTimeMarch(p, p.dt, MarchVariant::Report, [&](Real t, Real, const KinematicState& s) {
      PrintStepBlock(t, s);
      ++steps;
    });
  }
  // The count runs on over all iterations, as the library expects, so the rate shown is steps per
  // second.
  state.SetItemsProcessed(steps);
}
BENCHMARK(BM_MarchRealFormatted)->Unit(benchmark::kMillisecond);

// The time includes turning each state back into Real for printing, so the arithmetic pair below
// compares the number types more directly.
void BM_MarchDoubleFormatted(benchmark::State& state) {
  const DoubleParams p = ToDouble(BenchParams());
  const double dt = BenchParams().dt.ToDouble();
  OpenNullPrinter();
  int64_t steps = 0;
  for (auto _ : state) {
    DoubleMarch(p, dt, [&](double t, double, const DoubleState& s) {
      PrintDoubleBlock(t, s);
      ++steps;
    });
  }
  state.SetItemsProcessed(steps);
}
BENCHMARK(BM_MarchDoubleFormatted)->Unit(benchmark::kMillisecond);

// The arithmetic alone: a consumer that only looks at the state.
void BM_MarchRealArithmetic(benchmark::State& state) {
  const MechanismParams p = BenchParams();
  int64_t steps = 0;
  for (auto _ : state) {
    RunTimeMarch(p, p.dt, MarchVariant::Report, [&](Real, Real, const KinematicState& s) {
      benchmark::DoNotOptimize(s.Wc);
      ++steps;
    });
  }
  state.SetItemsProcessed(steps);
}
BENCHMARK(BM_MarchRealArithmetic)->Unit(benchmark::kMillisecond);

void BM_MarchDoubleArithmetic(benchmark::State& state) {
  const DoubleParams p = ToDouble(BenchParams());
  const double dt = BenchParams().dt.ToDouble();
  int64_t steps = 0;
  for (auto _ : state) {
    DoubleMarch(p, dt, [&](double, double, const DoubleState& s) {
      // Keeps Wc from being optimised away; results that neither Wc nor the march's branches need
      // may still be dropped by the compiler.
      benchmark::DoNotOptimize(s.Wc);
      ++steps;
    });
  }
  state.SetItemsProcessed(steps);
}
BENCHMARK(BM_MarchDoubleArithmetic)->Unit(benchmark::kMillisecond);

}  // namespace
