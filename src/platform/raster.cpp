#include "platform/raster.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "font8x8.h"

static_assert(std::endian::native == std::endian::little, "glyph row masks assume little-endian bytes");

namespace {

constexpr int kW = kScreenWidth;
constexpr int kH = kScreenHeight;
constexpr int kPageSize = kW * kH;

__extension__ typedef __int128 Wide;

inline void Plot(uint8_t* page, int x, int y, uint8_t c) {
  if (static_cast<unsigned>(x) < unsigned(kW) && static_cast<unsigned>(y) < unsigned(kH)) page[y * kW + x] = c;
}

// The fill style's colour for a pixel.
inline uint8_t FillAt(FillStyle fill, int x, int y) {
  switch (fill.pattern) {
    case kEmptyFill: return 0;
    case kLtSlashFill: return ((x + y) & 7) == 0 ? fill.colour : 0;
    default: return fill.colour;
  }
}

// Whether the fill style sets any pixel to a colour other than 0.
inline bool Paints(FillStyle fill) { return fill.pattern != kEmptyFill && fill.colour != 0; }

// Tracked pages: every pixel outside the boxes recorded for the page is 0.
// Drawing in any colour but 0 records the box it may touch; a Bar of 0
// clears only the recorded boxes within it.
struct Box {
  int x1, y1, x2, y2;  // on the page, corners included
};
constexpr int kMaxBoxes = kMaxDrawnBoxes;
constexpr int kBandGap = 64;
struct DrawnBoxes {
  const uint8_t* page = nullptr;
  int count = 0;
  Box boxes[kMaxBoxes];
};
DrawnBoxes gTracked[2];
int gNextTracked = 0;

inline DrawnBoxes* TrackedPage(const uint8_t* page) {
  for (DrawnBoxes& t : gTracked)
    if (t.page == page) return &t;
  return nullptr;
}

// Records x1..x2 by y1..y2, clipped to the page, as drawn on when the page is
// tracked.
void MarkDrawn(const uint8_t* page, long long x1, long long y1, long long x2, long long y2) {
  DrawnBoxes* t = TrackedPage(page);
  if (t == nullptr) return;
  const Box b{static_cast<int>(std::max(x1, 0LL)), static_cast<int>(std::max(y1, 0LL)),
              static_cast<int>(std::min<long long>(x2, kW - 1)), static_cast<int>(std::min<long long>(y2, kH - 1))};
  if (b.x1 > b.x2 || b.y1 > b.y2) return;
  if (t->count > 0) {
    Box& last = t->boxes[t->count - 1];
    if (b.x1 >= last.x1 && b.x2 <= last.x2 && b.y1 >= last.y1 && b.y2 <= last.y2) return;
    // Texts along a row band, a little apart: one box.
    if (b.y1 == last.y1 && b.y2 == last.y2 && b.x1 <= last.x2 + kBandGap && b.x2 >= last.x1 - kBandGap) {
      last.x1 = std::min(last.x1, b.x1);
      last.x2 = std::max(last.x2, b.x2);
      return;
    }
  }
  if (t->count == kMaxBoxes) {  // no room: all of them as their bounding box
    Box all = b;
    for (const Box& o : t->boxes)
      all = {std::min(all.x1, o.x1), std::min(all.y1, o.y1), std::max(all.x2, o.x2), std::max(all.y2, o.y2)};
    t->boxes[0] = all;
    t->count = 1;
    return;
  }
  t->boxes[t->count++] = b;
}

// Sets the rows bytes of n > 0 at p, p + kW, ... to 0, in stores of a width
// chosen once for all rows: the first and the last bytes of each run, the
// stores overlapping where n is not a multiple of their width.
template <int kStore>
inline void ZeroRows(uint8_t* p, int n, int rows) {
  static constexpr uint8_t kZeros[16] = {};
  for (; rows > 0; --rows, p += kW) {
    if constexpr (kStore == 16) {
      for (int i = 0; i + 16 < n; i += 16) std::memcpy(p + i, kZeros, 16);
    }
    std::memcpy(p, kZeros, kStore);
    std::memcpy(p + n - kStore, kZeros, kStore);
  }
}

// The layer under the tracked pages; none is a layer of 0.
const uint8_t* gLayer = nullptr;

void ZeroBox(uint8_t* page, Box b) {
  const int w = b.x2 - b.x1 + 1, rows = b.y2 - b.y1 + 1;
  uint8_t* p = page + b.y1 * kW + b.x1;
  if (gLayer != nullptr) {  // the layer's pixels instead of 0
    const uint8_t* l = gLayer + (p - page);
    for (int y = b.y1; y <= b.y2; ++y, p += kW, l += kW) std::memcpy(p, l, size_t(w));
    return;
  }
  if (w == kW) {
    std::memset(p, 0, size_t(rows) * kW);
  } else if (w >= 16) {
    ZeroRows<16>(p, w, rows);
  } else if (w >= 8) {
    ZeroRows<8>(p, w, rows);
  } else if (w >= 4) {
    ZeroRows<4>(p, w, rows);
  } else if (w >= 2) {
    ZeroRows<2>(p, w, rows);
    if (w == 3) ZeroRows<1>(p + 1, 1, rows);
  } else {
    ZeroRows<1>(p, 1, rows);
  }
}

// A Bar of 0 over `bar` (clipped to the page) on a tracked page: only the
// pixels of recorded boxes within it can be other than 0. Boxes wholly inside
// it are dropped.
void ClearTracked(DrawnBoxes& t, uint8_t* page, Box bar) {
  long long area = 0;
  for (int i = 0; i < t.count; ++i)
    area += (long long)(t.boxes[i].x2 - t.boxes[i].x1 + 1) * (t.boxes[i].y2 - t.boxes[i].y1 + 1);
  const bool wholePage = bar.x1 == 0 && bar.y1 == 0 && bar.x2 == kW - 1 && bar.y2 == kH - 1;
  if (wholePage && area >= kPageSize / 2) {  // one block is quicker
    if (gLayer != nullptr) std::memcpy(page, gLayer, kPageSize);
    else std::memset(page, 0, kPageSize);
    t.count = 0;
    return;
  }
  int kept = 0;
  for (int i = 0; i < t.count; ++i) {
    const Box b = t.boxes[i];
    if (wholePage && gLayer == nullptr && b.x2 - b.x1 + 1 >= kW / 2) {
      // Every box goes and the pixels outside them are 0: a wide box's whole
      // rows in one block.
      std::memset(page + b.y1 * kW, 0, size_t(b.y2 - b.y1 + 1) * kW);
      continue;
    }
    const Box in{std::max(b.x1, bar.x1), std::max(b.y1, bar.y1), std::min(b.x2, bar.x2), std::min(b.y2, bar.y2)};
    if (in.x1 <= in.x2 && in.y1 <= in.y2) ZeroBox(page, in);
    const bool inside = b.x1 >= bar.x1 && b.x2 <= bar.x2 && b.y1 >= bar.y1 && b.y2 <= bar.y2;
    if (!inside) t.boxes[kept++] = b;
  }
  t.count = kept;
}

}  // namespace

void RasterSetLayer(const uint8_t* layer) {
  if (gLayer != nullptr && layer == nullptr)  // the old layer's pixels are drawn now
    for (DrawnBoxes& t : gTracked)
      if (t.page != nullptr) t.boxes[0] = {0, 0, kW - 1, kH - 1}, t.count = 1;
  gLayer = layer;
}

void RasterLayerPixel(uint8_t* layer, int x, int y, uint8_t c) {
  if (x < 0 || x >= kW || y < 0 || y >= kH) return;
  const int i = y * kW + x;
  layer[i] = c;
  for (DrawnBoxes& t : gTracked)
    if (t.page != nullptr) const_cast<uint8_t*>(t.page)[i] = c;
}

void RasterTrackPage(uint8_t* page) {
  DrawnBoxes* t = TrackedPage(page);
  if (t == nullptr) {
    t = &gTracked[gNextTracked];
    gNextTracked = (gNextTracked + 1) % 2;
  }
  t->page = page;
  t->count = 0;
}

namespace {

// RasterSpan without recording what it draws.
void FillSpan(uint8_t* page, int y, int x1, int x2, FillStyle fill) {
  if (y < 0 || y >= kH) return;
  x1 = std::max(x1, 0);
  x2 = std::min(x2, kW - 1);
  if (x1 > x2) return;
  uint8_t* row = page + y * kW;
  if (fill.pattern == kLtSlashFill) {
    const uint8_t c = fill.colour;
    std::memset(row + x1, 0, size_t(x2 - x1 + 1));
    // First x >= x1 with (x + y) mod 8 = 0.
    for (int x = x1 + ((8 - ((x1 + y) & 7)) & 7); x <= x2; x += 8) row[x] = c;
  } else {
    std::memset(row + x1, FillAt(fill, x1, y), size_t(x2 - x1 + 1));
  }
}

}  // namespace

void RasterSpan(uint8_t* page, int y, int x1, int x2, FillStyle fill) {
  if (Paints(fill)) MarkDrawn(page, x1, y, x2, y);
  FillSpan(page, y, x1, x2, fill);
}

namespace {

int FloorDiv(long long a, long long b) {  // b > 0
  long long q = a / b;
  if ((a % b) != 0 && a < 0) --q;
  return static_cast<int>(q);
}

// The count pixels of a line from (u, v) on, u growing by one a pixel; v
// moves by `dir` whenever the remainder, growing by step, leaves [0, twoN).
// Pixels with v outside [0, vLimit) are left out.
template <int dir>
void LineSteps(uint8_t* page, int u, int v, int count, long long rem, long long step, long long twoN,
               ptrdiff_t uStride, ptrdiff_t vStride, int vLimit, uint8_t c) {
  ptrdiff_t at = u * uStride + v * vStride;  // the pixel's index, used only while v is on the page
  for (int i = 0; i < count; ++i, at += uStride) {
    if (static_cast<unsigned>(v) < unsigned(vLimit)) page[at] = c;
    rem += step;
    if (dir > 0 ? rem >= twoN : rem < 0) {
      rem -= dir * twoN;
      v += dir;
      at += dir * vStride;
    }
  }
}

// The same pixels with the remainder's quotient worked out for each pixel on
// its own, so that no pixel waits for the one before: pixel i is v + dir *
// floor(y / d), y = y0 + i a, for y < 2^31. The quotient is a multiplication
// by the reciprocal m = ceil(2^(31+l) / d), 2^l >= d, exact below 2^31.
template <int dir, bool xMajor>
void LineSlope(uint8_t* page, int u, int v, int count, uint32_t y0, uint32_t a, uint32_t d, int vLimit, uint8_t c) {
  constexpr ptrdiff_t uStride = xMajor ? 1 : kW, vStride = xMajor ? kW : 1;
  const int shift = 31 + (d <= 1 ? 0 : 32 - std::countl_zero(d - 1));
  const uint64_t m = ((uint64_t{1} << shift) + d - 1) / d;
  const ptrdiff_t at = u * uStride + v * vStride;
  uint64_t y = y0;
  for (int i = 0; i < count; ++i, y += a) {
    const int q = dir * static_cast<int>((y * m) >> shift);
    if (static_cast<unsigned>(v + q) < unsigned(vLimit)) page[at + i * uStride + q * vStride] = c;
  }
}

}  // namespace

void RasterLine(uint8_t* page, int x1, int y1, int x2, int y2, uint8_t c) {
  const bool xMajor = std::abs(x2 - x1) >= std::abs(y2 - y1);
  // Walk along the major axis from the smaller end: u is major, v minor.
  int u1 = xMajor ? x1 : y1, v1 = xMajor ? y1 : x1;
  int u2 = xMajor ? x2 : y2, v2 = xMajor ? y2 : x2;
  if (u1 > u2) {
    std::swap(u1, u2);
    std::swap(v1, v2);
  }
  const int uLimit = xMajor ? kW : kH;
  const int vLimit = xMajor ? kH : kW;
  if (u2 < 0 || u1 >= uLimit || std::max(v1, v2) < 0 || std::min(v1, v2) >= vLimit) return;
  if (c != 0) MarkDrawn(page, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
  const long long n = u2 - u1;
  const long long dv = v2 - v1;
  if (n == 0) {
    Plot(page, x1, y1, c);
    return;
  }
  if (dv == 0) {  // along a row or a column
    const int from = std::max(u1, 0), to = std::min(u2, uLimit - 1);
    if (xMajor) {
      std::memset(page + v1 * kW + from, c, size_t(to - from + 1));
    } else {
      for (int u = from; u <= to; ++u) page[u * kW + v1] = c;
    }
    return;
  }
  // v(i) = v1 + floor((2 i dv + n) / 2n): the nearest, ties upwards; from
  // the first pixel on the page on, vStart plus the quotient of the remainder
  // (remStart, growing by 2 dv) by 2n. As |dv| <= n, v moves by at most one a
  // pixel.
  const int iStart = std::max(0, -u1);
  const int iEnd = static_cast<int>(std::min<long long>(n, uLimit - 1 - u1));
  const long long twoN = 2 * n;
  const long long num = 2 * iStart * dv + n;
  const int vStart = v1 + FloorDiv(num, twoN);
  const long long remStart = num - static_cast<long long>(FloorDiv(num, twoN)) * twoN;  // 0 <= rem < 2n
  const int count = iEnd - iStart + 1;
  const long long a = 2 * std::abs(dv);
  if (twoN + count * a < (1LL << 31)) {  // every line with ends within 16 bits
    // For dv < 0 the remainder falls from remStart by a; y counts it upwards
    // from twoN - 1 - remStart, and v moves down by floor(y / twoN).
    const auto y0 = static_cast<uint32_t>(dv > 0 ? remStart : twoN - 1 - remStart);
    const auto a32 = static_cast<uint32_t>(a), d32 = static_cast<uint32_t>(twoN);
    const int u = u1 + iStart;
    if (xMajor) {
      if (dv > 0)
        LineSlope<1, true>(page, u, vStart, count, y0, a32, d32, vLimit, c);
      else
        LineSlope<-1, true>(page, u, vStart, count, y0, a32, d32, vLimit, c);
    } else {
      if (dv > 0)
        LineSlope<1, false>(page, u, vStart, count, y0, a32, d32, vLimit, c);
      else
        LineSlope<-1, false>(page, u, vStart, count, y0, a32, d32, vLimit, c);
    }
    return;
  }
  const ptrdiff_t uStride = xMajor ? 1 : kW, vStride = xMajor ? kW : 1;
  if (dv > 0)
    LineSteps<1>(page, u1 + iStart, vStart, count, remStart, 2 * dv, twoN, uStride, vStride, vLimit, c);
  else
    LineSteps<-1>(page, u1 + iStart, vStart, count, remStart, 2 * dv, twoN, uStride, vStride, vLimit, c);
}

// The ellipse's area (see the header): the largest dx >= 0 in row dy, 0 <= dy
// <= ry, of the pixels with 4 dx^2 B + 4 dy^2 A <= A B, A = (2rx+1)^2,
// B = (2ry+1)^2. Radii below 2^15 keep every product within 64 bits.
namespace {

template <class Int>
int HalfWidthOf(Int a, Int b, int dy) {
  const Int limit = a * (b - Int(4) * Int(dy) * Int(dy));  // 4 dx^2 B <= limit
  auto fits = [&](long long x) { return Int(4) * Int(x) * Int(x) * b <= limit; };
  long long x = static_cast<long long>(std::sqrt(static_cast<double>(limit) / (4.0 * static_cast<double>(b))));
  while (x > 0 && !fits(x)) --x;
  while (fits(x + 1)) ++x;
  return static_cast<int>(x);
}

struct EllipseArea {
  int rx, ry;
  int HalfWidth(int dy) const {
    const uint64_t a = uint64_t(2 * rx + 1) * uint64_t(2 * rx + 1);
    const uint64_t b = uint64_t(2 * ry + 1) * uint64_t(2 * ry + 1);
    if (rx < (1 << 15) && ry < (1 << 15)) return HalfWidthOf<uint64_t>(a, b, dy);
    return HalfWidthOf<Wide>(a, b, dy);
  }
};

// The half-widths of an ellipse's rows, -1 past ry. Ellipses of fewer rows
// than the screen's have them in a table, kept for the last few radii (the
// scene draws the same circles frame after frame); taller ones work out the
// rows asked for, the last one kept.
struct HalfWidthTable {
  int rx = -1, ry = -1;
  std::vector<int> widths;  // dy = 0..ry + 1
};
HalfWidthTable gHalfWidthTables[4];
int gNextHalfWidthTable = 0;

const int* HalfWidthsOf(int rx, int ry) {
  if (ry >= kH) return nullptr;
  for (const HalfWidthTable& t : gHalfWidthTables)
    if (t.rx == rx && t.ry == ry) return t.widths.data();
  HalfWidthTable& t = gHalfWidthTables[gNextHalfWidthTable];
  gNextHalfWidthTable = (gNextHalfWidthTable + 1) % 4;
  const EllipseArea area{rx, ry};
  t.rx = rx;
  t.ry = ry;
  t.widths.resize(size_t(ry) + 2);
  for (int dy = 0; dy <= ry; ++dy) t.widths[size_t(dy)] = area.HalfWidth(dy);
  t.widths[size_t(ry) + 1] = -1;
  return t.widths.data();
}

struct RowHalfWidths {
  EllipseArea area;
  const int* table = HalfWidthsOf(area.rx, area.ry);
  int cachedDy = -2, cachedW = 0;
  int operator()(int dy) {
    if (table != nullptr) return table[dy];
    if (dy > area.ry) return -1;
    if (dy != cachedDy) cachedDy = dy, cachedW = area.HalfWidth(dy);
    return cachedW;
  }
};

bool InArc(int dx, int dy, int start, int end) {
  if (end - start >= 360) return true;
  double deg = std::atan2(-double(dy), double(dx)) * 180.0 / M_PI;
  if (deg < 0) deg += 360.0;
  double s = std::fmod(double(start), 360.0);
  if (s < 0) s += 360.0;
  double e = s + (end - start);
  return (deg >= s && deg <= e) || (deg + 360.0 >= s && deg + 360.0 <= e);
}

// Sets x1..x2 of a row (on the page) to c; short runs without a call.
inline void Run(uint8_t* row, int x1, int x2, uint8_t c) {
  if (x2 - x1 >= 16) {
    std::memset(row + x1, c, size_t(x2 - x1 + 1));
  } else {
    for (int x = x1; x <= x2; ++x) row[x] = c;
  }
}

}  // namespace

void RasterEllipseOutline(uint8_t* page, int cx, int cy, int rx, int ry, uint8_t c, int start, int end) {
  if (cx + rx < 0 || cx - rx >= kW || cy + ry < 0 || cy - ry >= kH) return;
  if (c != 0) MarkDrawn(page, (long long)cx - rx, (long long)cy - ry, (long long)cx + rx, (long long)cy + ry);
  RowHalfWidths halfWidth{{rx, ry}};
  const bool full = end - start >= 360;
  if (full && halfWidth.table != nullptr && cx - rx >= 0 && cx + rx < kW && cy - ry >= 0 && cy + ry < kH) {
    // Wholly on the page: each row's two runs on both of its copies, unclipped.
    const int* widths = halfWidth.table;
    for (int dy = 0; dy <= ry; ++dy) {
      const int w = widths[dy], from = std::min(widths[dy + 1] + 1, w);
      uint8_t* up = page + (cy - dy) * kW + cx;
      uint8_t* down = page + (cy + dy) * kW + cx;
      for (int dx = from; dx <= w; ++dx) up[dx] = up[-dx] = down[dx] = down[-dx] = c;
    }
    return;
  }
  // Row dy's outline: the pixels dx = from..w on both sides, where w is its
  // half-width and the next row's is less than from.
  auto row = [&](int dy) {
    const bool upOn = cy - dy >= 0 && cy - dy < kH;
    const bool downOn = cy + dy >= 0 && cy + dy < kH;
    const int w = halfWidth(dy);
    const int wNext = halfWidth(dy + 1);
    const int from = std::min(wNext + 1, w);
    for (int side = -1; side <= 1; side += 2) {
      const int lo = std::max(side > 0 ? cx + from : cx - w, 0);
      const int hi = std::min(side > 0 ? cx + w : cx - from, kW - 1);
      if (lo > hi) continue;
      if (full) {
        if (upOn) Run(page + (cy - dy) * kW, lo, hi, c);
        if (downOn) Run(page + (cy + dy) * kW, lo, hi, c);
        continue;
      }
      for (int x = lo; x <= hi; ++x) {
        const int dx = x - cx;
        if (upOn && InArc(dx, -dy, start, end)) page[(cy - dy) * kW + x] = c;
        if (downOn && InArc(dx, dy, start, end)) page[(cy + dy) * kW + x] = c;
      }
    }
  };
  // Only the rows dy whose upper (cy - dy) or lower (cy + dy) copy is on the
  // screen are worked out.
  const int upFrom = std::max(0, cy - (kH - 1)), upTo = std::min(ry, cy);
  const int downFrom = std::max(0, -cy), downTo = std::min(ry, kH - 1 - cy);
  for (int dy = upFrom; dy <= upTo; ++dy) row(dy);
  for (int dy = downFrom; dy <= downTo; ++dy)
    if (dy < upFrom || dy > upTo) row(dy);
}

void RasterEllipseArea(uint8_t* page, int cx, int cy, int rx, int ry, FillStyle fill) {
  if (cx + rx < 0 || cx - rx >= kW || cy + ry < 0 || cy - ry >= kH) return;
  if (Paints(fill)) MarkDrawn(page, (long long)cx - rx, (long long)cy - ry, (long long)cx + rx, (long long)cy + ry);
  RowHalfWidths halfWidth{{rx, ry}};
  const int yFrom = std::max(cy - ry, 0);
  const int yTo = std::min(cy + ry, kH - 1);
  for (int y = yFrom; y <= yTo; ++y) {
    const int w = halfWidth(std::abs(y - cy));
    FillSpan(page, y, cx - w, cx + w, fill);
  }
}

namespace {

// Glyph row masks: kDotMask[bits] has byte k set to 0xFF when dot k (from
// the left, the high bit first) is set, in memory order; kDoubledDots[half]
// is the same for the 8 pixels of four dots of size 2, each dot twice (half
// the high or the low four bits of a row).
constexpr auto kDotMask = [] {
  std::array<uint64_t, 256> m{};
  for (unsigned bits = 0; bits < 256; ++bits)
    for (int k = 0; k < 8; ++k)
      if (bits & (0x80u >> k)) m[bits] |= uint64_t{0xFF} << (8 * k);  // little-endian byte k
  return m;
}();
constexpr auto kDoubledDots = [] {
  std::array<uint64_t, 16> m{};
  for (unsigned half = 0; half < 16; ++half)
    for (int k = 0; k < 4; ++k)
      if (half & (0x8u >> k)) m[half] |= uint64_t{0xFFFF} << (16 * k);
  return m;
}();

inline void Store8(uint8_t* dst, uint64_t pixels) { std::memcpy(dst, &pixels, 8); }

// Sets the 8 pixels at dst whose mask bytes are 0xFF to the colour.
inline void Blend8(uint8_t* dst, uint64_t mask, uint64_t colour8) {
  uint64_t old;
  std::memcpy(&old, dst, 8);
  old = (old & ~mask) | (colour8 & mask);
  std::memcpy(dst, &old, 8);
}

// A glyph's 8 rows (row k in byte k of `rows`) with dots of size n, 1 or 2,
// whole glyph rows at once: each row's dots as byte masks, stored (the cell's
// other pixels 0) or blended in; every row, a blank one unchanged, rather
// than a branch on each. Stored rows lie `stride` apart, blended ones on the
// page.
template <int n>
inline void StoreGlyph(uint8_t* dst, ptrdiff_t stride, uint64_t rows, uint64_t colour8) {
#pragma GCC unroll 8
  for (int row = 0; row < 8; ++row) {
    if constexpr (n == 1) {
      Store8(dst + row * stride, kDotMask[(rows >> 8 * row) & 0xFF] & colour8);
    } else {
      const uint64_t leftDots = kDoubledDots[(rows >> (8 * row + 4)) & 15] & colour8;
      const uint64_t rightDots = kDoubledDots[(rows >> 8 * row) & 15] & colour8;
      uint8_t* at = dst + 2 * row * stride;
      Store8(at, leftDots);
      Store8(at + 8, rightDots);
      Store8(at + stride, leftDots);
      Store8(at + stride + 8, rightDots);
    }
  }
}

template <int n>
inline void BlendGlyph(uint8_t* dst, uint64_t rows, uint64_t colour8) {
#pragma GCC unroll 8
  for (int row = 0; row < 8; ++row) {
    if constexpr (n == 1) {
      Blend8(dst + row * kW, kDotMask[(rows >> 8 * row) & 0xFF], colour8);
    } else {
      const uint64_t leftDots = kDoubledDots[(rows >> (8 * row + 4)) & 15];
      const uint64_t rightDots = kDoubledDots[(rows >> 8 * row) & 15];
      uint8_t* at = dst + 2 * row * kW;
      Blend8(at, leftDots, colour8);
      Blend8(at + 8, rightDots, colour8);
      Blend8(at + kW, leftDots, colour8);
      Blend8(at + kW + 8, rightDots, colour8);
    }
  }
}

template <int n>
inline void DrawGlyph(uint8_t* dst, uint64_t rows, bool blank, uint64_t colour8) {
  if (blank) StoreGlyph<n>(dst, kW, rows, colour8);
  else BlendGlyph<n>(dst, rows, colour8);
}

inline uint64_t GlyphRows(char ch) {
  uint64_t rows;  // the glyph's 8 rows in one load
  std::memcpy(&rows, kFont8x8[static_cast<uint8_t>(ch)], 8);
  return rows;
}

// Wide texts drawn whole on blank cells, kept as their pixels for the next
// time: the scene draws the same title frame after frame, and in WebAssembly
// a wide text's rows copied as blocks (at the machine's speed) are quicker
// than its glyphs' stores (at half of it); natively the two are alike.
// Narrower rows are quicker drawn. The least recently used one makes room.
#ifdef __EMSCRIPTEN__
bool gKeepTexts = true;
#else
bool gKeepTexts = false;
#endif
constexpr int kKeptTextWidth = 128;  // the narrowest kept, in pixels
constexpr size_t kKeptTextChars = 64;
constexpr int kKeptTextPixels = 8192;  // a title of 32 characters of size 2
struct KeptText {
  uint64_t key = 0;  // size, dot size and colour, and the first characters; 0 for none
  uint64_t used = 0;
  char chars[kKeptTextChars];
  uint8_t pixels[kKeptTextPixels];  // 8n rows of the text's width
};
KeptText gKeptTexts[16];
uint64_t gKeptTextClock = 0;

// The pixels of `text` in dots of size n (1 or 2) and colour c, rows of
// text.size() * 8n pixels, drawn now unless kept; null when it is too narrow
// or too large to keep.
const uint8_t* KeptTextPixels(std::string_view text, int n, uint8_t c) {
  if (text.size() > kKeptTextChars) return nullptr;
  const int width = static_cast<int>(text.size()) * 8 * n;
  if (width < kKeptTextWidth || width * 8 * n > kKeptTextPixels) return nullptr;
  uint64_t key = text.size() | uint64_t(n) << 8 | uint64_t(c) << 16;
  for (size_t i = 0; i < std::min<size_t>(text.size(), 5); ++i) key |= uint64_t(uint8_t(text[i])) << (24 + 8 * i);
  KeptText* oldest = &gKeptTexts[0];
  ++gKeptTextClock;
  for (KeptText& kept : gKeptTexts) {
    if (kept.key == key && std::memcmp(kept.chars, text.data(), text.size()) == 0) {
      kept.used = gKeptTextClock;
      return kept.pixels;
    }
    if (kept.used < oldest->used) oldest = &kept;
  }
  KeptText& kept = *oldest;
  kept.key = key;
  kept.used = gKeptTextClock;
  std::memcpy(kept.chars, text.data(), text.size());
  const uint64_t colour8 = 0x0101010101010101ull * c;
  for (size_t i = 0; i < text.size(); ++i) {
    uint8_t* cell = kept.pixels + i * 8 * n;
    if (n == 1) StoreGlyph<1>(cell, width, GlyphRows(text[i]), colour8);
    else StoreGlyph<2>(cell, width, GlyphRows(text[i]), colour8);
  }
  return kept.pixels;
}

}  // namespace

void RasterKeepTexts(bool keep) { gKeepTexts = keep; }

void RasterBar(uint8_t* page, int x1, int y1, int x2, int y2, FillStyle fill) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const int top = std::max(y1, 0), bottom = std::min(y2, kH - 1);
  if (top > bottom) return;
  if (!Paints(fill)) {
    if (DrawnBoxes* t = TrackedPage(page)) {
      const int left = std::max(x1, 0), right = std::min(x2, kW - 1);
      if (left <= right) ClearTracked(*t, page, {left, top, right, bottom});
      return;
    }
  }
  if (Paints(fill)) MarkDrawn(page, x1, top, x2, bottom);
  if (x1 <= 0 && x2 >= kW - 1 && fill.pattern != kLtSlashFill) {
    // Whole rows of one colour lie end to end: one block.
    std::memset(page + top * kW, FillAt(fill, 0, top), size_t(bottom - top + 1) * kW);
    return;
  }
  for (int y = top; y <= bottom; ++y) FillSpan(page, y, x1, x2, fill);
}

void RasterPixel(uint8_t* page, int x, int y, uint8_t c) {
  if (c != 0) MarkDrawn(page, x, y, x, y);
  Plot(page, x, y, c);
}

void RasterText(uint8_t* page, int left, int top, std::string_view text, int n, uint8_t c) {
  const int cell = 8 * n;
  const uint64_t colour8 = 0x0101010101010101ull * c;
  if (top >= kH || top + cell <= 0) return;
  const long long right = left + (long long)text.size() * cell - 1, bottom = (long long)top + cell - 1;
  // On a tracked page with no layer, the cells that meet none of the boxes
  // drawn on so far are 0 all over: their dots are stored, not blended. The
  // boxes that the text meets, if few.
  Box met[4];
  int metCount = -1;  // -1: every cell is blended
  if (const DrawnBoxes* t = gLayer == nullptr ? TrackedPage(page) : nullptr) {
    metCount = 0;
    for (int k = 0; k < t->count && metCount >= 0; ++k) {
      const Box& b = t->boxes[k];
      if (b.x1 > right || b.x2 < left || b.y1 > bottom || b.y2 < top) continue;
      if (metCount == 4) metCount = -1;
      else met[metCount++] = b;
    }
  }
  if (c != 0 && !text.empty()) MarkDrawn(page, left, top, right, bottom);
  const bool rowsInside = top >= 0 && top + cell <= kH;
  if (gKeepTexts && metCount == 0 && rowsInside && left >= 0 && right < kW && (n == 1 || n == 2)) {
    // Wholly on blank cells of the page: the text's rows as they are kept.
    if (const uint8_t* pixels = KeptTextPixels(text, n, c)) {
      const size_t width = text.size() * size_t(cell);
      for (int row = 0; row < cell; ++row) std::memcpy(page + (top + row) * kW + left, pixels + row * width, width);
      return;
    }
  }
  for (size_t i = 0; i < text.size(); ++i) {
    const int cellX = left + static_cast<int>(i) * cell;
    if (cellX >= kW) break;
    if (cellX + cell <= 0) continue;
    const uint8_t* glyph = kFont8x8[static_cast<uint8_t>(text[i])];
    const bool inside = rowsInside && cellX >= 0 && cellX + cell <= kW;
    bool blank = metCount >= 0;
    for (int k = 0; k < metCount && blank; ++k) blank = met[k].x1 >= cellX + cell || met[k].x2 < cellX;
    if (inside && (n == 1 || n == 2)) {
      uint8_t* dst = page + top * kW + cellX;
      if (n == 1) DrawGlyph<1>(dst, GlyphRows(text[i]), blank, colour8);
      else DrawGlyph<2>(dst, GlyphRows(text[i]), blank, colour8);
      continue;
    }
    for (int row = 0; row < 8; ++row) {
      const unsigned bits = glyph[row];
      for (int col = 0; col < 8; ++col) {
        if (!(bits & (0x80u >> col))) continue;
        const int px = cellX + col * n, py = top + row * n;
        for (int dy = 0; dy < n; ++dy)
          for (int dx = 0; dx < n; ++dx) Plot(page, px + dx, py + dy, c);
      }
    }
  }
}

void RasterFloodFill(uint8_t* page, int x, int y, uint8_t b, FillStyle fill) {
  if (static_cast<unsigned>(x) >= unsigned(kW) || static_cast<unsigned>(y) >= unsigned(kH)) return;
  if (page[y * kW + x] == b) return;
  // Scan-line fill over a mark of the region; the pattern is painted only
  // after the region is known, so painted pixels cannot stop the search.
  std::vector<uint8_t> in(kPageSize, 0);
  std::vector<std::pair<int, int>> todo{{x, y}};
  int left = x, right = x, top = y, bottom = y;  // the region's box
  while (!todo.empty()) {
    auto [sx, sy] = todo.back();
    todo.pop_back();
    const uint8_t* row = page + sy * kW;
    uint8_t* mark = in.data() + sy * kW;
    if (mark[sx] || row[sx] == b) continue;
    int lo = sx, hi = sx;
    while (lo > 0 && row[lo - 1] != b && !mark[lo - 1]) --lo;
    while (hi < kW - 1 && row[hi + 1] != b && !mark[hi + 1]) ++hi;
    std::memset(mark + lo, 1, size_t(hi - lo + 1));
    left = std::min(left, lo), right = std::max(right, hi);
    top = std::min(top, sy), bottom = std::max(bottom, sy);
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= kH) continue;
      const uint8_t* nrow = page + ny * kW;
      const uint8_t* nmark = in.data() + ny * kW;
      bool run = false;
      for (int i = lo; i <= hi; ++i) {
        const bool open = nrow[i] != b && !nmark[i];
        if (open && !run) todo.emplace_back(i, ny);
        run = open;
      }
    }
  }
  if (Paints(fill)) MarkDrawn(page, left, top, right, bottom);
  for (int py = top; py <= bottom; ++py)
    for (int px = left; px <= right; ++px)
      if (in[py * kW + px]) page[py * kW + px] = FillAt(fill, px, py);
}

PixelBox DifferingBox(const uint8_t* a, const uint8_t* b, int width, PixelBox within) {
  int top = -1, bottom = -1, left = within.x + within.w, right = within.x - 1;
  for (int y = within.y; y < within.y + within.h; ++y) {
    const uint8_t* p = a + static_cast<size_t>(y) * width;
    const uint8_t* q = b + static_cast<size_t>(y) * width;
    if (std::memcmp(p + within.x, q + within.x, static_cast<size_t>(within.w)) == 0) continue;
    if (top < 0) top = y;
    bottom = y;
    int x0 = within.x, x1 = within.x + within.w - 1;
    while (p[x0] == q[x0]) ++x0;
    while (p[x1] == q[x1]) --x1;
    left = std::min(left, x0);
    right = std::max(right, x1);
  }
  if (top < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

namespace {

long long Area(const PixelBox& b) { return static_cast<long long>(b.w) * b.h; }

PixelBox Bounding(const PixelBox& a, const PixelBox& b) {
  const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
  return {x, y, std::max(a.x + a.w, b.x + b.w) - x, std::max(a.y + a.h, b.y + b.h) - y};
}

bool Overlap(const PixelBox& a, const PixelBox& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

int MergeBoxes(PixelBox* boxes, int n) {
  for (bool merged = true; merged;) {
    merged = false;
    for (int i = 0; i < n; ++i)
      for (int j = i + 1; j < n; ++j) {
        const PixelBox both = Bounding(boxes[i], boxes[j]);
        if (!Overlap(boxes[i], boxes[j]) || Area(both) > Area(boxes[i]) + Area(boxes[j])) continue;
        boxes[i] = both;
        boxes[j--] = boxes[--n];
        merged = true;
      }
  }
  return n;
}

int DifferingBoxes(const uint8_t* a, const uint8_t* b, const PixelBox* within, int n, PixelBox* out) {
  int count = 0;
  for (int i = 0; i < n; ++i) {
    const PixelBox d = DifferingBox(a, b, kW, within[i]);
    if (d.w > 0) out[count++] = d;
  }
  return MergeBoxes(out, count);
}

int RasterDrawnBoxes(const uint8_t* page, PixelBox* boxes) {
  const DrawnBoxes* t = TrackedPage(page);
  if (t == nullptr) return -1;
  for (int i = 0; i < t->count; ++i) {
    const Box& b = t->boxes[i];
    boxes[i] = {b.x1, b.y1, b.x2 - b.x1 + 1, b.y2 - b.y1 + 1};
  }
  return t->count;
}

void RasterDrawnOn(const uint8_t* page, PixelBox box) {
  if (box.w > 0 && box.h > 0) MarkDrawn(page, box.x, box.y, box.x + box.w - 1, box.y + box.h - 1);
}
