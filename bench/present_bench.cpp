// Presenting a frame in the window (paint, scale into the framebuffer, show,
// with no wait for the refresh) against drawing that frame on the page.
// With no display to open, the window goes to SDL's offscreen driver, which
// the label then names.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform_support.h"
#include "display/scene.h"
#include "platform/backends/backend.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/graph.h"
#include "platform/screen.h"
#include "platform/backends/window_render.h"
#include "scene_support.h"

namespace {

Real R(double v) { return Real::FromDouble(v); }

// One mid-run frame of the sample mechanism.
void DrawSampleFrame() {
  const Real x0(320), y0(175), dt = R(0.025);
  DrawMechanism(R(1.93), R(0), R(0.41), R(0.29), R(1.17), R(0.145), R(0.2), R(0.5), x0, y0, R(0.5), dt, R(-0.734),
                R(1.25), R(-2.5), R(3.75), R(0.62), R(0.22), R(1.5), R(-0.125));
}

void OpenSurface() { OpenSurfaceForFrames(520, 175); }

// The window at its default size, on the display or else offscreen.
bool OpenBenchWindow(WindowParts& parts, std::string& driver) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_Init(SDL_INIT_VIDEO) != 0) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  }
  driver = SDL_GetCurrentVideoDriver();
  if (!CreateWindowParts("present bench", 1280, 960, parts)) return false;
  SDL_ShowWindow(parts.window);
  return true;
}

void PumpAway() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
}

// The yardstick: drawing one whole frame on the hidden page and swapping.
void BM_DrawFrame(benchmark::State& state) {
  OpenSurface();
  for (auto _ : state) {
    DrawSampleFrame();
    benchmark::DoNotOptimize(PagePixels(0)[0]);
  }
  CloseGraph();
}
BENCHMARK(BM_DrawFrame);

// Times the presenting of gScreen as it stands in the 1280x960 window.
void TimePresent(benchmark::State& state, bool cursorOn) {
  WindowParts parts;
  std::string driver;
  if (!OpenBenchWindow(parts, driver)) {
    state.SkipWithError("no window");
    return;
  }
  state.SetLabel(driver);
  for (auto _ : state) {
    PresentScreen(parts, gScreen, cursorOn);
    PumpAway();
  }
  DestroyWindowParts(parts);
}

// Presenting that frame in the 1280x960 window.
void BM_PresentFrame(benchmark::State& state) {
  OpenSurface();
  DrawSampleFrame();
  TimePresent(state, false);
  CloseGraph();
}
BENCHMARK(BM_PresentFrame)->Unit(benchmark::kMicrosecond);

// Only the painting of the palette page as true-colour pixels.
void BM_PaintFrame(benchmark::State& state) {
  OpenSurface();
  DrawSampleFrame();
  std::vector<uint32_t> pixels(static_cast<size_t>(kScreenWidth) * kScreenHeight);
  for (auto _ : state) {
    PaintScreen(gScreen, false, pixels.data(), kScreenWidth);
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  CloseGraph();
}
BENCHMARK(BM_PaintFrame)->Unit(benchmark::kMicrosecond);

// Only the scaling of the painted frame into an output of w x h pixels:
// enlarged by sampling, or shrunk by taking the brightest covered pixel.
void BM_ScalePicture(benchmark::State& state) {
  OpenSurface();
  DrawSampleFrame();
  std::vector<uint32_t> picture(static_cast<size_t>(kScreenWidth) * kScreenHeight);
  PaintScreen(gScreen, false, picture.data(), kScreenWidth);
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  std::vector<uint32_t> out(static_cast<size_t>(w) * h);
  for (auto _ : state) {
    ScalePicture(picture.data(), out.data(), w, w, h);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  CloseGraph();
}
BENCHMARK(BM_ScalePicture)->Args({1280, 960})->Args({640, 480})->Args({320, 240})->Unit(benchmark::kMicrosecond);

// Presenting a full text screen with the cursor on.
void BM_PresentTextScreen(benchmark::State& state) {
  StartHeadlessForTest("");
  for (int row = 0; row < kTextRows; ++row) {
    TextColor(9 + row % 7);
    Write(Cp866("Длину стержня OA, OA=1.5 Вычислений на принтере ? ДА-<ENTER> , НЕТ-<ESC> 0123456"));
  }
  gScreen.lineInput = true;
  TimePresent(state, true);
  gScreen.lineInput = false;
}
BENCHMARK(BM_PresentTextScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
