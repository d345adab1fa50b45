// Time of one frame of the scene (the frame of scene_bench's
// BM_DrawMechanismFrame) in a plain timing loop, for builds that have no
// Google Benchmark: the WebAssembly build runs it under Node, the native
// build beside it, and the two are compared. Not a test. Then the frame as
// an animation run draws it, with the run's march and its pages' bookkeeping:
// whole runs of RunAnimation (headless, with no pace), the time of each over
// its frames.
//
// Each is run for a second before any is timed: a WebAssembly engine first
// runs quickly compiled code and replaces it, function by function, with
// optimised code compiled in the background (on a process pinned to one
// processor, beside the frames), and a call uses the new code only once it
// is ready. Then `rounds` rounds are timed; their median and their minimum
// are printed, the median first. On a shared machine compare the medians of
// several runs, each pinned to the same processor, the builds taking turns.
// Usage: frame_timing [frames per round [rounds]]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/animation.h"
#include "display/scene.h"
#include "platform/backends/backend.h"
#include "platform/graph.h"

namespace {

using Clock = std::chrono::steady_clock;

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

// A run of 4000 frames: 10 time units, a step of 0.01 (a frame a quarter step).
constexpr int kRunFrames = 4000;

void Animate() {
  InstallBackend(MakeHeadlessBackend(true, std::string("\x1b")));  // Esc at the print question
  RunAnimation({Real(1), Real(3), R(0.2), R(0.5), R(-0.2), R(1.5), R(0.4), Real(2), Real(10), R(0.01)});
}

constexpr std::chrono::seconds kWarmUp{1};

// The median and the minimum of `rounds` timings of work, a frame's share.
template <class Work>
void Report(const char* what, int rounds, int frames, Work&& work) {
  for (const auto until = Clock::now() + kWarmUp; Clock::now() < until;) work();
  std::vector<double> perFrame;
  for (int round = 0; round < rounds; ++round) {
    const auto start = Clock::now();
    work();
    const std::chrono::duration<double, std::micro> took = Clock::now() - start;
    perFrame.push_back(took.count() / frames);
  }
  std::sort(perFrame.begin(), perFrame.end());
  const size_t n = perFrame.size();
  const double median = (perFrame[(n - 1) / 2] + perFrame[n / 2]) / 2;
  std::printf("%s: %.2f us median, %.2f us min (%d rounds of %d frames, after %lld s of them)\n", what, median,
              perFrame.front(), rounds, frames, static_cast<long long>(kWarmUp.count()));
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
  InstallBackend(MakeHeadlessBackend(true, std::string()));
  StartScene();
  scene::groundX = 520;
  scene::groundY = 175;
  Report("DrawMechanism frame", rounds, frames, [&] { DrawFrames(frames); });
  CloseGraph();
  Report("Animation frame", rounds, kRunFrames, Animate);
}
