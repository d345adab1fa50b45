// The scene against a plain page clear, and a whole animation run headless.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform_support.h"
#include "display/animation.h"
#include "display/scene.h"
#include "kinematics/time_march.h"
#include "platform/backends/backend.h"
#include "platform/graph.h"
#include "platform/screen.h"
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

// A whole animation run of 10,000 frames (t to 2 by 0.0002, the first step
// skipped), headless, no frame files, answered with Enter.
void BM_Animation10000Frames(benchmark::State& state) {
  const MechanismParams p{R(0.5), R(1.5), R(0.2), R(0), R(0), R(0.75), R(0.1), R(1), R(2), R(0.0008)};
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    StartHeadlessForTest("\r");
    state.ResumeTiming();
    benchmark::DoNotOptimize(RunAnimation(p));
  }
  // The frames of one run: the steps that the march hands on.
  RunTimeMarch(p, p.dt / Real(4), MarchVariant::Animation, [&](Real, Real, const KinematicState&) { ++frames; });
  state.counters["frames"] = frames;
}
BENCHMARK(BM_Animation10000Frames)->Unit(benchmark::kMillisecond);

}  // namespace
