#include "platform/backends/window_render.h"

#include <algorithm>
#include <array>
#include <cstddef>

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

void ScalePicture(const uint32_t* picture, uint32_t* out, int pitch, int w, int h) {
  const SDL_Rect r = PictureRect(w, h);
  const uint32_t black = kArgb[0];
  // The picture column under the centre of each output column.
  std::vector<int> column(static_cast<size_t>(std::max(r.w, 0)));
  for (int x = 0; x < r.w; ++x)
    column[x] = static_cast<int>((2 * static_cast<int64_t>(x) + 1) * kScreenWidth / (2 * static_cast<int64_t>(r.w)));
  int lastSource = -1;
  const uint32_t* lastRow = nullptr;
  for (int y = 0; y < h; ++y) {
    uint32_t* row = out + static_cast<std::ptrdiff_t>(y) * pitch;
    if (y < r.y || y >= r.y + r.h) {
      std::fill(row, row + w, black);
      continue;
    }
    const int source =
        static_cast<int>((2 * static_cast<int64_t>(y - r.y) + 1) * kScreenHeight / (2 * static_cast<int64_t>(r.h)));
    if (source == lastSource) {
      std::copy(lastRow, lastRow + w, row);  // the same picture row again
      continue;
    }
    std::fill(row, row + r.x, black);
    const uint32_t* in = picture + static_cast<std::ptrdiff_t>(source) * kScreenWidth;
    for (int x = 0; x < r.w; ++x) row[r.x + x] = in[column[x]];
    std::fill(row + r.x + r.w, row + w, black);
    lastSource = source;
    lastRow = row;
  }
}

bool CreateWindowParts(const char* title, int width, int height, WindowParts& parts) {
  DestroyWindowParts(parts);
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  parts.window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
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
