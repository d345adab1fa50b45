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

void DrawFrames(int frames) {
  const Real x0(320), y0(175), dt = R(0.025);
  const Real t = R(0.5);
  for (int i = 0; i < frames; ++i)
    DrawMechanism(R(1.93), R(0), R(0.41), R(0.29), R(1.17), R(0.145), R(0.2), R(0.5), x0, y0, t, dt, R(-0.734),
                  R(1.25), R(-2.5), R(3.75), R(0.62), R(0.22), R(1.5), R(-0.125));
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
  InstallBackend(MakeHeadlessBackend(true, std::string()));
  int driver = 0, mode = 0;
  InitGraph(driver, mode, "");
  scene::activePage = 1;
  scene::visualPage = 0;
  SetActivePage(1);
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
