#include "platform/backends/window_render.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <vector>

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

// The spans of the last size asked for: a window keeps its size.
const Spans& CachedSpans(int outSize, int pictureSize) {
  struct Entry {
    int outSize = -1;
    Spans spans;
  };
  static Entry columns, rows;
  Entry& e = pictureSize == kScreenWidth ? columns : rows;
  if (e.outSize != outSize) {
    e.spans = AxisSpans(outSize, pictureSize);
    e.outSize = outSize;
  }
  return e.spans;
}

// The palette numbers from the darkest to the brightest (by luminance), so
// that the brightest of several is the largest rank.
constexpr std::array<uint8_t, 16> MakeBrightnessRank() {
  std::array<uint32_t, 16> key{};
  for (size_t i = 0; i < 16; ++i) key[i] = kPaletteRgb[i].r * 299u + kPaletteRgb[i].g * 587u + kPaletteRgb[i].b * 114u;
  std::array<uint8_t, 16> rank{};
  for (size_t i = 0; i < 16; ++i)
    for (size_t j = 0; j < 16; ++j) rank[i] += key[j] < key[i] || (key[j] == key[i] && j < i);
  return rank;
}
constexpr std::array<uint8_t, 16> kRank = MakeBrightnessRank();

// The brightest palette number of the block [x0, x1) x [y0, y1).
uint8_t Brightest(const uint8_t* picture, int x0, int x1, int y0, int y1) {
  uint8_t best = picture[static_cast<std::ptrdiff_t>(y0) * kScreenWidth + x0] & 15;
  for (int y = y0; y < y1; ++y) {
    const uint8_t* in = picture + static_cast<std::ptrdiff_t>(y) * kScreenWidth;
    for (int x = x0; x < x1; ++x)
      if (kRank[in[x] & 15] > kRank[best]) best = in[x] & 15;
  }
  return best;
}

// Two pixels of 0xAARRGGBB for two palette numbers a (first) and b, as one
// 64-bit store.
std::array<uint64_t, 256> MakePairTable() {
  std::array<uint64_t, 256> t{};
  for (int a = 0; a < 16; ++a)
    for (int b = 0; b < 16; ++b) t[a * 16 + b] = uint64_t{kArgb[a]} | uint64_t{kArgb[b]} << 32;
  return t;
}
const std::array<uint64_t, 256> kPairs = MakePairTable();

// One output row from picture row `in`: output columns [x0, x1) of the
// picture's r.w.
void ScaleRow(const uint8_t* in, uint32_t* o, int width, int x0, int x1, const Spans& columns) {
  if (width == kScreenWidth) {  // kept: two pixels at a time
    int x = x0;
    if (x & 1) o[x] = kArgb[in[x] & 15], ++x;
    for (; x + 1 < x1; x += 2) {
      const uint64_t pair = kPairs[(in[x] & 15) * 16 + (in[x + 1] & 15)];
      std::memcpy(o + x, &pair, sizeof pair);
    }
    if (x < x1) o[x] = kArgb[in[x] & 15];
  } else if (width == 2 * kScreenWidth && (x0 & 1) == 0 && (x1 & 1) == 0) {  // doubled: one store a pixel
    for (int x = x0; x < x1; x += 2) {
      const uint8_t c = in[x / 2] & 15;
      const uint64_t pair = kPairs[c * 17];
      std::memcpy(o + x, &pair, sizeof pair);
    }
  } else {
    for (int x = x0; x < x1; ++x) o[x] = kArgb[in[columns.first[x]] & 15];
  }
}

// The output pixels along one axis that show picture pixels [p0, p1): both
// bounds of the spans grow along the axis.
void OutputRange(const Spans& s, int p0, int p1, int& o0, int& o1) {
  o0 = static_cast<int>(std::upper_bound(s.end.begin(), s.end.end(), p0) - s.end.begin());
  o1 = static_cast<int>(std::lower_bound(s.first.begin() + o0, s.first.end(), p1) - s.first.begin());
}

}  // namespace

void ScalePicture(const uint8_t* picture, uint32_t* out, int pitch, int w, int h) {
  const SDL_Rect r = PictureRect(w, h);
  for (int y = 0; y < h; ++y) {
    uint32_t* row = out + static_cast<std::ptrdiff_t>(y) * pitch;
    if (y < r.y || y >= r.y + r.h) {
      std::fill(row, row + w, kArgb[0]);
    } else {
      std::fill(row, row + r.x, kArgb[0]);
      std::fill(row + r.x + r.w, row + w, kArgb[0]);
    }
  }
  ScalePicture(picture, out, pitch, w, h, {0, 0, kScreenWidth, kScreenHeight});
}

void ScalePicture(const uint8_t* picture, uint32_t* out, int pitch, int w, int h, PictureArea changed) {
  const SDL_Rect r = PictureRect(w, h);
  if (r.w <= 0 || r.h <= 0) return;
  const bool shrunk = r.w < kScreenWidth || r.h < kScreenHeight;
  const Spans& columns = CachedSpans(r.w, kScreenWidth);
  const Spans& rows = CachedSpans(r.h, kScreenHeight);
  int ox0, ox1, oy0, oy1;
  OutputRange(columns, changed.x, changed.x + changed.w, ox0, ox1);
  OutputRange(rows, changed.y, changed.y + changed.h, oy0, oy1);
  int lastFirst = -1, lastEnd = -1;
  const uint32_t* lastRow = nullptr;
  for (int y = oy0; y < oy1; ++y) {
    uint32_t* o = out + static_cast<std::ptrdiff_t>(y + r.y) * pitch + r.x;
    const int first = rows.first[y], end = rows.end[y];
    if (first == lastFirst && end == lastEnd) {
      std::copy(lastRow + ox0, lastRow + ox1, o + ox0);  // the same picture rows again
      continue;
    }
    if (!shrunk) {
      ScaleRow(picture + static_cast<std::ptrdiff_t>(first) * kScreenWidth, o, r.w, ox0, ox1, columns);
    } else {
      for (int x = ox0; x < ox1; ++x) o[x] = kArgb[Brightest(picture, columns.first[x], columns.end[x], first, end)];
    }
    lastFirst = first;
    lastEnd = end;
    lastRow = o;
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
  return true;
}

void DestroyWindowParts(WindowParts& parts) {
  if (parts.staging != nullptr) SDL_FreeSurface(parts.staging);
  if (parts.window != nullptr) SDL_DestroyWindow(parts.window);
  parts.staging = nullptr;
  parts.window = nullptr;
}

void PresentPicture(WindowParts& parts, const uint8_t* picture, std::span<const PictureArea> changed, bool lost) {
  SDL_Surface* frame = SDL_GetWindowSurface(parts.window);  // made anew after a change of size
  if (frame == nullptr) return;
  SDL_Surface* target = frame;
  const Uint32 format = frame->format->format;
  if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) {
    if (parts.staging == nullptr || parts.staging->w != frame->w || parts.staging->h != frame->h) {
      if (parts.staging != nullptr) SDL_FreeSurface(parts.staging);
      parts.staging = SDL_CreateRGBSurfaceWithFormat(0, frame->w, frame->h, 32, SDL_PIXELFORMAT_ARGB8888);
      if (parts.staging == nullptr) return;
      parts.shownFrame = nullptr;
    }
    target = parts.staging;
  }
  // A framebuffer other than the one painted before is painted whole.
  const bool whole = lost || frame != parts.shownFrame || frame->w != parts.shownW || frame->h != parts.shownH;
  if (!whole && changed.empty()) return;  // the picture on screen already
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
  auto* pixels = static_cast<uint32_t*>(target->pixels);
  const int pitch = target->pitch / 4;
  if (whole) {
    ScalePicture(picture, pixels, pitch, target->w, target->h);
  } else {
    for (const PictureArea& area : changed) ScalePicture(picture, pixels, pitch, target->w, target->h, area);
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  if (target != frame) SDL_BlitSurface(target, nullptr, frame, nullptr);
  parts.shownFrame = frame;
  parts.shownW = frame->w;
  parts.shownH = frame->h;
  if (whole) {
    SDL_UpdateWindowSurface(parts.window);
    return;
  }
  // Only the output pixels that show the areas.
  const SDL_Rect r = PictureRect(frame->w, frame->h);
  const SDL_Rect bounds{0, 0, frame->w, frame->h};
  SDL_Rect rects[64];
  int n = 0;
  for (const PictureArea& area : changed) {
    SDL_Rect out;
    out.x = r.x + static_cast<int>(static_cast<int64_t>(area.x) * r.w / kScreenWidth) - 1;
    out.y = r.y + static_cast<int>(static_cast<int64_t>(area.y) * r.h / kScreenHeight) - 1;
    out.w = static_cast<int>(static_cast<int64_t>(area.w) * r.w / kScreenWidth) + 3;
    out.h = static_cast<int>(static_cast<int64_t>(area.h) * r.h / kScreenHeight) + 3;
    if (!SDL_IntersectRect(&out, &bounds, &out)) continue;
    if (n == 64) {  // the rest as one: the bounding rectangle of all
      SDL_UnionRect(&rects[63], &out, &rects[63]);
      continue;
    }
    rects[n++] = out;
  }
  SDL_UpdateWindowSurfaceRects(parts.window, rects, n);
}
