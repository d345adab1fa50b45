// Presenting a frame in the window (tell it apart from the frame before,
// scale the palette numbers of what changed into the framebuffer, show, with
// no wait for the refresh) against drawing that frame on the page.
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
#include "platform/outputs/gif.h"
#include "platform/picture.h"
#include "platform/settings.h"
#include "platform/shown_picture.h"
#include "platform/screen.h"
#include "platform/backends/window_render.h"
#include "scene_support.h"
#include "test_support.h"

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

// Times presenting pictures in the 1280x960 window, one after the other in
// turn, as the present core does: `show` tells each apart from the one
// before (the areas it writes, their count), and those areas are painted.
// `lost`: every picture is painted whole, as after a change of size.
template <typename Show>
void TimePresent(benchmark::State& state, const std::vector<const uint8_t*>& pictures, Show show, bool lost = false) {
  WindowParts parts;
  std::string driver;
  if (!OpenBenchWindow(parts, driver)) {
    state.SkipWithError("no window");
    return;
  }
  state.SetLabel(driver);
  ForgetShownPicture();
  PictureArea areas[kMostChangedAreas];
  int n = show(pictures.size() - 1, areas);
  PresentPicture(parts, pictures.back(), {areas, static_cast<size_t>(n)});
  size_t next = 0;
  for (auto _ : state) {
    n = show(next, areas);
    PresentPicture(parts, pictures[next], {areas, static_cast<size_t>(n)}, lost);
    next = (next + 1) % pictures.size();
    PumpAway();
  }
  DestroyWindowParts(parts);
}

// Presenting the frames of an animation in the 1280x960 window: each on its
// page, told apart from the one before by the boxes drawn on the two pages.
void BM_PresentFrame(benchmark::State& state) {
  OpenSurface();
  DrawSampleFrame();
  const uint8_t* first = gScreen.visualPage;
  DrawNextSampleFrame();
  const std::vector<const uint8_t*> pages = {first, gScreen.visualPage};
  TimePresent(state, pages, [&](size_t i, PictureArea* areas) { return ShowPage(pages[i], areas); });
  CloseGraph();
}
BENCHMARK(BM_PresentFrame)->Unit(benchmark::kMicrosecond);

// The same frames, each painted whole.
void BM_PresentFrameWhole(benchmark::State& state) {
  OpenSurface();
  DrawSampleFrame();
  const uint8_t* first = gScreen.visualPage;
  DrawNextSampleFrame();
  const std::vector<const uint8_t*> pages = {first, gScreen.visualPage};
  TimePresent(state, pages, [&](size_t i, PictureArea* areas) { return ShowPage(pages[i], areas); }, /*lost=*/true);
  CloseGraph();
}
BENCHMARK(BM_PresentFrameWhole)->Unit(benchmark::kMicrosecond);

// Writing the frames of an animation into a GIF file, each its own frame (at
// 25 a second): told apart from the one before by the boxes drawn on the
// two pages, its rectangle LZW-coded, written.
void BM_GifFrame(benchmark::State& state) {
  OpenSurface();
  DrawSampleFrame();
  const uint8_t* first = gScreen.visualPage;
  DrawNextSampleFrame();
  const uint8_t* pages[2] = {first, gScreen.visualPage};
  const PaceSetting pace = gSettings.pace;
  gSettings.gif = MakeTempDir();
  gSettings.pace = {PaceKind::Fps, 25, true};
  size_t next = 0;
  for (auto _ : state) {
    GifShowPage(pages[next]);
    next ^= 1;
  }
  CloseGraph();  // the file is finished
  gSettings.gif.clear();
  gSettings.pace = pace;
}
BENCHMARK(BM_GifFrame)->Unit(benchmark::kMicrosecond);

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
ScreenState FullTextScreen() {
  StartHeadlessForTest("");
  for (int row = 0; row < kTextRows; ++row) {
    TextColor(9 + row % 7);
    Write(Cp866("Длину стержня OA, OA=1.5 Вычислений на принтере ? ДА-<ENTER> , НЕТ-<ESC> 0123456"));
  }
  return gScreen;
}

// Painting the text screen into palette numbers.
void BM_PaintTextScreen(benchmark::State& state) {
  const ScreenState screen = FullTextScreen();
  std::vector<uint8_t> picture(static_cast<size_t>(kScreenWidth) * kScreenHeight);
  for (auto _ : state) {
    PaintTextScreen(screen, true, picture.data());
    benchmark::DoNotOptimize(picture.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PaintTextScreen)->Unit(benchmark::kMicrosecond);

// Presenting a full text screen (after a blank one), and the cursor's blink
// in it.
void BM_PresentTextScreen(benchmark::State& state) {
  const ScreenState screens[2] = {FullTextScreen(), ScreenState{}};
  std::vector<uint8_t> picture(static_cast<size_t>(kScreenWidth) * kScreenHeight);
  TimePresent(state, {picture.data(), picture.data()},
              [&](size_t i, PictureArea* areas) { return ShowTextScreen(screens[i], false, picture.data(), areas); });
}
BENCHMARK(BM_PresentTextScreen)->Unit(benchmark::kMicrosecond);

void BM_PresentCursorBlink(benchmark::State& state) {
  const ScreenState screen = FullTextScreen();
  std::vector<uint8_t> picture(static_cast<size_t>(kScreenWidth) * kScreenHeight);
  TimePresent(state, {picture.data(), picture.data()},
              [&](size_t i, PictureArea* areas) { return ShowTextScreen(screen, i == 0, picture.data(), areas); });
}
BENCHMARK(BM_PresentCursorBlink)->Unit(benchmark::kMicrosecond);

}  // namespace
