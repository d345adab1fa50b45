// The motion overlay's cost over a long run: a frame with both vectors and
// the paths after 10^3 and after 10^6 frames of the run (scene_bench has the
// whole runs).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform_support.h"
#include "display/overlay.h"
#include "display/scene.h"
#include "kinematics/time_march.h"
#include "platform/graph.h"
#include "platform/settings.h"
#include "scene_support.h"

namespace {

Real R(double v) { return Real::FromDouble(v); }

// A crank that speeds up over a long run (10^6 frames reach t = 2500, the
// crank then turning 3 radians a frame, so that M's and C's paths cover
// their whole rings), C sliding slowly enough to stay on the rod.
const MechanismParams kLongRun{R(1), R(2), R(0.2), R(0.5), R(-0.2), R(1.5), R(1e-7), R(0.5), R(3000), R(0.01)};

// After `frames` frames of the long run drawn with both vectors, the centre
// and the paths, the same 256 frames (those from the 1000th on) drawn again
// and again: what a frame costs as the paths grow.
void BM_OverlayFrameAfter(benchmark::State& state) {
  const long long frames = state.range(0);
  gSettings.vectors = {VectorsKind::Both, true};
  gSettings.paths = true;
  OpenSurfaceForFrames(520, 175);
  const MechanismParams& p = kLongRun;
  const Real dt = p.dt / Real(4);
  struct Step {
    Real t;
    KinematicState s;
  };
  std::vector<Step> probe;
  auto draw = [&](Real t, const KinematicState& s) {
    SetOverlayStep(p, t, s);
    DrawStep(p, t, dt, s);
  };
  BeginOverlayRun(p, dt);
  long long n = 0;
  MarchRun march = StartMarch(p);
  while (n < frames && MarchStep(p, dt, MarchVariant::Animation, march, [&](Real t, Real, const KinematicState& s) {
           if (n >= 1000 && probe.size() < 256) probe.push_back({t, s});
           draw(t, s);
           ++n;
         })) {
  }
  while (probe.size() < 256 && MarchStep(p, dt, MarchVariant::Animation, march, [&](Real t, Real, const KinematicState& s) {
           probe.push_back({t, s});
         })) {
  }
  size_t i = 0;
  for (auto _ : state) {
    draw(probe[i].t, probe[i].s);
    i = (i + 1) % probe.size();
    benchmark::DoNotOptimize(PagePixels(0)[0]);
  }
  state.counters["frames_before"] = static_cast<double>(n);
  EndOverlayRun();
  CloseGraph();
  gSettings = Settings{};
}
BENCHMARK(BM_OverlayFrameAfter)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace
