#include "platform/backends/window_render.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "window_icon.h"

SDL_Rect PictureRect(int w, int h) {
  SDL_Rect r{0, 0, w, h};
  if (static_cast<int64_t>(w) * 3 > static_cast<int64_t>(h) * 4) {
    r.w = static_cast<int>(static_cast<int64_t>(h) * 4 / 3);
    r.x = (w - r.w) / 2;
  } else {
    r.h = static_cast<int>(static_cast<int64_t>(w) * 3 / 4);
    r.y = (h - r.h) / 2;
  }
  return r;
}

namespace {

// The picture pixels that each output pixel along one axis covers: the
// pixel under its centre when the picture is not shrunk along that axis,
// else its share of a partition of the picture pixels.
struct Spans {
  std::vector<int> first, end;  // per output pixel, [first, end)
};

Spans AxisSpans(int outSize, int pictureSize) {
  Spans s;
  s.first.resize(static_cast<size_t>(std::max(outSize, 0)));
  s.end.resize(s.first.size());
  const int64_t n = outSize, m = pictureSize;
  for (int64_t i = 0; i < n; ++i) {
    if (n >= m) {
      s.first[i] = static_cast<int>((2 * i + 1) * m / (2 * n));
      s.end[i] = s.first[i] + 1;
    } else {
      s.first[i] = static_cast<int>(i * m / n);
      s.end[i] = static_cast<int>((i + 1) * m / n);
    }
  }
  return s;
}

// Luminance of a 0xAARRGGBB pixel, in whole numbers.
inline uint32_t Brightness(uint32_t argb) {
  return ((argb >> 16) & 0xFF) * 299 + ((argb >> 8) & 0xFF) * 587 + (argb & 0xFF) * 114;
}

// The brightest pixel of the block [x0, x1) x [y0, y1) of the picture.
uint32_t Brightest(const uint32_t* picture, int x0, int x1, int y0, int y1) {
  uint32_t best = picture[static_cast<std::ptrdiff_t>(y0) * kScreenWidth + x0];
  uint32_t bestKey = Brightness(best);
  for (int y = y0; y < y1; ++y) {
    const uint32_t* in = picture + static_cast<std::ptrdiff_t>(y) * kScreenWidth;
    for (int x = x0; x < x1; ++x) {
      if (in[x] == best) continue;
      const uint32_t key = Brightness(in[x]);
      if (key > bestKey) {
        best = in[x];
        bestKey = key;
      }
    }
  }
  return best;
}

}  // namespace

void ScalePicture(const uint32_t* picture, uint32_t* out, int pitch, int w, int h) {
  const SDL_Rect r = PictureRect(w, h);
  const uint32_t black = kArgb[0];
  const bool shrunk = r.w < kScreenWidth || r.h < kScreenHeight;
  const Spans columns = AxisSpans(r.w, kScreenWidth);
  const Spans rows = AxisSpans(r.h, kScreenHeight);
  int lastFirst = -1, lastEnd = -1;
  const uint32_t* lastRow = nullptr;
  for (int y = 0; y < h; ++y) {
    uint32_t* row = out + static_cast<std::ptrdiff_t>(y) * pitch;
    if (y < r.y || y >= r.y + r.h) {
      std::fill(row, row + w, black);
      continue;
    }
    const int first = rows.first[y - r.y], end = rows.end[y - r.y];
    if (first == lastFirst && end == lastEnd) {
      std::copy(lastRow, lastRow + w, row);  // the same picture rows again
      continue;
    }
    std::fill(row, row + r.x, black);
    uint32_t* o = row + r.x;
    if (!shrunk) {
      const uint32_t* in = picture + static_cast<std::ptrdiff_t>(first) * kScreenWidth;
      for (int x = 0; x < r.w; ++x) o[x] = in[columns.first[x]];
    } else {
      for (int x = 0; x < r.w; ++x) o[x] = Brightest(picture, columns.first[x], columns.end[x], first, end);
    }
    std::fill(row + r.x + r.w, row + w, black);
    lastFirst = first;
    lastEnd = end;
    lastRow = row;
  }
}

WindowSize FirstWindowSize(int usableW, int usableH, int scale) {
  if (scale <= 0) scale = std::max(1, std::min(usableW / 640, usableH / 480));
  return {640 * scale, 480 * scale};
}

void SetWindowIcon(SDL_Window* window) {
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(kWindowIcon), kWindowIconSize,
                                                         kWindowIconSize, 32, kWindowIconSize * 4,
                                                         SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

bool CreateWindowParts(const char* title, int width, int height, WindowParts& parts, bool fullscreen) {
  DestroyWindowParts(parts);
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  parts.window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (parts.window == nullptr) return false;
  parts.picture.assign(static_cast<size_t>(kScreenWidth) * kScreenHeight, kArgb[0]);
  return true;
}

void DestroyWindowParts(WindowParts& parts) {
  if (parts.staging != nullptr) SDL_FreeSurface(parts.staging);
  if (parts.window != nullptr) SDL_DestroyWindow(parts.window);
  parts.staging = nullptr;
  parts.window = nullptr;
}

void PresentScreen(WindowParts& parts, const ScreenState& screen, bool cursorOn) {
  SDL_Surface* frame = SDL_GetWindowSurface(parts.window);  // made anew after a change of size
  if (frame == nullptr) return;
  PaintScreen(screen, cursorOn, parts.picture.data(), kScreenWidth);

  SDL_Surface* target = frame;
  const Uint32 format = frame->format->format;
  if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) {
    if (parts.staging == nullptr || parts.staging->w != frame->w || parts.staging->h != frame->h) {
      if (parts.staging != nullptr) SDL_FreeSurface(parts.staging);
      parts.staging = SDL_CreateRGBSurfaceWithFormat(0, frame->w, frame->h, 32, SDL_PIXELFORMAT_ARGB8888);
      if (parts.staging == nullptr) return;
    }
    target = parts.staging;
  }
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
  ScalePicture(parts.picture.data(), static_cast<uint32_t*>(target->pixels), target->pitch / 4, target->w, target->h);
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  if (target != frame) SDL_BlitSurface(target, nullptr, frame, nullptr);
  SDL_UpdateWindowSurface(parts.window);
}
