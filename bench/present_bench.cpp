// Presenting a frame in the window (scale the palette numbers into the
// framebuffer, show, with no wait for the refresh) against drawing that frame
// on the page.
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
#include "platform/picture.h"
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

// The frame after it: the mechanism a step on, the strip's values changed.
void DrawNextSampleFrame() {
  const Real x0(320), y0(175), dt = R(0.025);
  DrawMechanism(R(1.92), R(0), R(0.40), R(0.30), R(1.16), R(0.155), R(0.2), R(0.5), x0, y0, R(0.525), dt, R(-0.751),
                R(1.27), R(-2.49), R(3.77), R(0.61), R(0.23), R(1.52), R(-0.121));
}

void OpenSurface() { OpenSurfaceForFrames(520, 175); }

// Two consecutive frames, as the animation shows them one after the other.
std::vector<std::vector<uint8_t>> TwoFrames() {
  OpenSurface();
  std::vector<std::vector<uint8_t>> frames;
  DrawSampleFrame();
  frames.emplace_back(gScreen.visualPage, gScreen.visualPage + kScreenWidth * kScreenHeight);
  DrawNextSampleFrame();
  frames.emplace_back(gScreen.visualPage, gScreen.visualPage + kScreenWidth * kScreenHeight);
  CloseGraph();
  return frames;
}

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

// Times the presenting of pictures in the 1280x960 window, one after the
// other in turn: the whole picture changed, or only the text cursor's cell.
// `lost`: every picture is painted whole, as after a change of size.
void TimePresent(benchmark::State& state, const std::vector<const uint8_t*>& pictures, PictureArea changed,
                 bool lost = false) {
  WindowParts parts;
  std::string driver;
  if (!OpenBenchWindow(parts, driver)) {
    state.SkipWithError("no window");
    return;
  }
  state.SetLabel(driver);
  PresentPicture(parts, pictures.back(), {0, 0, kScreenWidth, kScreenHeight});
  size_t next = 0;
  for (auto _ : state) {
    PresentPicture(parts, pictures[next], changed, lost);
    next = (next + 1) % pictures.size();
    PumpAway();
  }
  DestroyWindowParts(parts);
}

constexpr PictureArea kWhole{0, 0, kScreenWidth, kScreenHeight};

// Presenting the frames of an animation in the 1280x960 window: each differs
// from the one before where the mechanism moved and in the value strip.
void BM_PresentFrame(benchmark::State& state) {
  const std::vector<std::vector<uint8_t>> frames = TwoFrames();
  TimePresent(state, {frames[0].data(), frames[1].data()}, kWhole);
}
BENCHMARK(BM_PresentFrame)->Unit(benchmark::kMicrosecond);

// The same frames, each painted whole.
void BM_PresentFrameWhole(benchmark::State& state) {
  const std::vector<std::vector<uint8_t>> frames = TwoFrames();
  TimePresent(state, {frames[0].data(), frames[1].data()}, kWhole, /*lost=*/true);
}
BENCHMARK(BM_PresentFrameWhole)->Unit(benchmark::kMicrosecond);

// Only the scaling of the frame into an output of w x h pixels: enlarged by
// sampling, or shrunk by taking the brightest covered pixel.
void BM_ScalePicture(benchmark::State& state) {
  OpenSurface();
  DrawSampleFrame();
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  std::vector<uint32_t> out(static_cast<size_t>(w) * h);
  for (auto _ : state) {
    ScalePicture(gScreen.visualPage, out.data(), w, w, h);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  CloseGraph();
}
BENCHMARK(BM_ScalePicture)->Args({1280, 960})->Args({640, 480})->Args({320, 240})->Unit(benchmark::kMicrosecond);

// A full text screen.
std::vector<uint8_t> TextScreenPicture() {
  StartHeadlessForTest("");
  for (int row = 0; row < kTextRows; ++row) {
    TextColor(9 + row % 7);
    Write(Cp866("Длину стержня OA, OA=1.5 Вычислений на принтере ? ДА-<ENTER> , НЕТ-<ESC> 0123456"));
  }
  std::vector<uint8_t> picture(static_cast<size_t>(kScreenWidth) * kScreenHeight);
  PaintTextScreen(gScreen, true, picture.data());
  return picture;
}

// Painting the text screen into palette numbers.
void BM_PaintTextScreen(benchmark::State& state) {
  std::vector<uint8_t> picture = TextScreenPicture();
  for (auto _ : state) {
    PaintTextScreen(gScreen, true, picture.data());
    benchmark::DoNotOptimize(picture.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PaintTextScreen)->Unit(benchmark::kMicrosecond);

// Presenting a full text screen (after a blank one), and the cursor's blink
// in it.
void BM_PresentTextScreen(benchmark::State& state) {
  std::vector<uint8_t> picture = TextScreenPicture();
  std::vector<uint8_t> blank(picture.size());
  TimePresent(state, {picture.data(), blank.data()}, kWhole);
}
BENCHMARK(BM_PresentTextScreen)->Unit(benchmark::kMicrosecond);

void BM_PresentCursorBlink(benchmark::State& state) {
  std::vector<uint8_t> on = TextScreenPicture(), off = on;
  int x = 0, y = 0;
  PaintCursorCell(gScreen, false, off.data(), x, y);
  TimePresent(state, {on.data(), off.data()}, {x, y, kCellWidth, kCellHeight});
}
BENCHMARK(BM_PresentCursorBlink)->Unit(benchmark::kMicrosecond);

}  // namespace
