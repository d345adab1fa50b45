// The scene against a plain page clear, the scene with the motion overlay,
// and a whole animation run headless, with and without the overlay.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform_support.h"
#include "display/animation.h"
#include "display/overlay.h"
#include "display/scene.h"
#include "kinematics/time_march.h"
#include "platform/backends/backend.h"
#include "platform/graph.h"
#include "platform/screen.h"
#include "platform/settings.h"
#include "sample_mechanism.h"
#include "scene_support.h"

namespace {

Real R(double v) { return Real::FromDouble(v); }

void OpenForFrames() { OpenSurfaceForFrames(520, 175); }

// One whole frame: clear, axes, title, ground, links, marks, wheel, strip, swap.
void BM_DrawMechanismFrame(benchmark::State& state) {
  OpenForFrames();
  const Real x0(320), y0(175), dt = R(0.025);
  Real t = R(0.5);
  for (auto _ : state) {
    DrawMechanism(R(1.93), R(0), R(0.41), R(0.29), R(1.17), R(0.145), R(0.2), R(0.5), x0, y0, t, dt, R(-0.734),
                  R(1.25), R(-2.5), R(3.75), R(0.62), R(0.22), R(1.5), R(-0.125));
    benchmark::DoNotOptimize(PagePixels(0)[0]);
  }
  CloseGraph();
}
BENCHMARK(BM_DrawMechanismFrame);

// One frame of a real step, late in a run: the scene alone (argument 0), and
// with the overlay's velocities (1), accelerations (2), or both with the
// paths of the run so far (3).
void BM_DrawMechanismFrameOverlay(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  const VectorsKind kinds[] = {VectorsKind::Off, VectorsKind::Velocities, VectorsKind::Accelerations,
                               VectorsKind::Both};
  gSettings.vectors = {kinds[mode]};
  gSettings.paths = mode == 3;
  OpenForFrames();
  const MechanismParams p = SampleMechanism(2, 0.1);
  const Real dt = p.dt / Real(4);
  struct Step {
    Real t;
    KinematicState s;
  };
  std::vector<Step> steps;
  RunTimeMarch(p, dt, MarchVariant::Animation, [&](Real t, Real, const KinematicState& s) { steps.push_back({t, s}); });
  auto draw = [&](const Step& st) {
    if (mode != 0) SetOverlayStep(p, st.t, st.s);
    DrawStep(p, st.t, dt, st.s);
  };
  if (mode != 0) BeginOverlayRun(p, dt);
  for (const Step& st : steps) draw(st);  // the paths of the whole run
  const Step& last = steps[steps.size() * 3 / 4];
  for (auto _ : state) {
    draw(last);
    benchmark::DoNotOptimize(PagePixels(0)[0]);
  }
  EndOverlayRun();
  CloseGraph();
  gSettings = Settings{};
}
BENCHMARK(BM_DrawMechanismFrameOverlay)->DenseRange(0, 3);

// The yardstick: a plain memset of one 640x350 byte page.
void BM_MemsetPage(benchmark::State& state) {
  std::vector<uint8_t> page(kScreenWidth * kScreenHeight);
  int v = 0;
  for (auto _ : state) {
    std::memset(page.data(), v++ & 15, page.size());
    benchmark::DoNotOptimize(page.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemsetPage);

// Whole animation runs, headless, no frame files, answered with Enter: with
// both vectors and the paths (and the overlay's look over the run) when
// `overlay`.
void AnimationRuns(benchmark::State& state, const MechanismParams& p, bool overlay) {
  if (overlay) {
    gSettings.vectors = {VectorsKind::Both};
    gSettings.paths = true;
  }
  for (auto _ : state) {
    state.PauseTiming();
    StartHeadlessForTest("\r");
    state.ResumeTiming();
    benchmark::DoNotOptimize(RunAnimation(p));
  }
  gSettings = Settings{};
  // The frames of one run: the steps that the march hands on.
  int frames = 0;
  RunTimeMarch(p, p.dt / Real(4), MarchVariant::Animation, [&](Real, Real, const KinematicState&) { ++frames; });
  state.counters["frames"] = frames;
}

// 10,000 frames (t to 2 by 0.0002, the first step skipped).
const MechanismParams k10000Frames{R(0.5), R(1.5), R(0.2), R(0), R(0), R(0.75), R(0.1), R(1), R(2), R(0.0008)};
void BM_Animation10000Frames(benchmark::State& state) { AnimationRuns(state, k10000Frames, false); }
BENCHMARK(BM_Animation10000Frames)->Unit(benchmark::kMillisecond);
void BM_Animation10000FramesOverlay(benchmark::State& state) { AnimationRuns(state, k10000Frames, true); }
BENCHMARK(BM_Animation10000FramesOverlay)->Unit(benchmark::kMillisecond);

// 100,000 frames (t to 20 by 0.0002): without the overlay (0) and with it (1).
void BM_Animation100000Frames(benchmark::State& state) {
  const MechanismParams p{R(0.5), R(1.5), R(0.2), R(0), R(0), R(0.75), R(0.1), R(1), R(20), R(0.0008)};
  AnimationRuns(state, p, state.range(0) != 0);
}
BENCHMARK(BM_Animation100000Frames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
