// Time of one frame of the scene (the frame of scene_bench's
// BM_DrawMechanismFrame) in a plain timing loop, for builds that have no
// Google Benchmark: the WebAssembly build runs it under Node, the native
// build beside it, and the two are compared. Not a test.
// Usage: frame_timing [frames per round]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "display/scene.h"
#include "platform/backends/backend.h"
#include "platform/graph.h"

namespace {

Real R(double v) { return Real::FromDouble(v); }

// The frame's values.
KinematicState FrameState() {
  KinematicState s{};
  s.Bx = R(1.93), s.By = R(0), s.Ax = R(0.41), s.Ay = R(0.29), s.Xm = R(1.17), s.Ym = R(0.145);
  s.Vb = R(-0.734), s.Vm = R(1.25), s.Wb = R(-2.5), s.Wm = R(3.75), s.Cx = R(0.62), s.Cy = R(0.22);
  s.Wmn = R(1.5), s.Wmt = R(-0.125);
  return s;
}

void DrawFrames(int frames) {
  MechanismParams p{};
  p.R = R(0.2), p.OA = R(0.5);
  const KinematicState s = FrameState();
  const Real dt = R(0.025), t = R(0.5);
  for (int i = 0; i < frames; ++i) DrawStep(p, t, dt, s);
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
  InstallBackend(MakeHeadlessBackend(true, std::string()));
  StartScene();
  scene::groundX = 520;
  scene::groundY = 175;

  DrawFrames(frames / 4);  // warm-up
  double best = 1e300;
  constexpr int kRounds = 7;
  for (int round = 0; round < kRounds; ++round) {
    auto start = std::chrono::steady_clock::now();
    DrawFrames(frames);
    std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count() / frames);
  }
  CloseGraph();
  std::printf("DrawMechanism frame: %.2f us (best of %d rounds of %d frames)\n", best, kRounds, frames);
}
