#include "platform/graph.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "font8x8.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/snapshot.h"
#include "platform/trace.h"

static_assert(std::endian::native == std::endian::little, "glyph row masks assume little-endian bytes");

namespace {

constexpr int kW = kScreenWidth;
constexpr int kH = kScreenHeight;
constexpr int kPageSize = kW * kH;

__extension__ typedef __int128 Wide;

struct Surface {
  bool open = false;
  int result = grOk;
  int active = 0;
  int visual = 0;
  int colour = 15;
  int bkColour = 0;
  int fillPattern = kSolidFill;
  int fillColour = 15;
  int lineStyle = 0;
  int thickness = 1;
  int textSize = 1;
  int justifyH = kLeftText;
  int justifyV = kTopText;
};

Surface gSurface;
uint8_t gPages[2][kPageSize];

uint8_t* Page() { return gPages[gSurface.active]; }

// Drawing with no surface open ends the program.
void NeedSurface() {
  if (gSurface.open) return;
  WriteReport("BGI Error: Graphics not initialized (use InitGraph)\r\n");
  ExitProgram(1);
}

inline void Plot(int x, int y, uint8_t c) {
  if (static_cast<unsigned>(x) < unsigned(kW) && static_cast<unsigned>(y) < unsigned(kH)) Page()[y * kW + x] = c;
}

// The fill style's colour for a pixel.
inline uint8_t FillAt(int x, int y) {
  switch (gSurface.fillPattern) {
    case kEmptyFill: return 0;
    case kLtSlashFill: return ((x + y) & 7) == 0 ? static_cast<uint8_t>(gSurface.fillColour) : 0;
    default: return static_cast<uint8_t>(gSurface.fillColour);
  }
}

// Fills x1..x2 of row y (x1 <= x2) in the fill style, clipped.
void FillSpan(int y, int x1, int x2) {
  if (y < 0 || y >= kH) return;
  x1 = std::max(x1, 0);
  x2 = std::min(x2, kW - 1);
  if (x1 > x2) return;
  uint8_t* row = Page() + y * kW;
  if (gSurface.fillPattern == kLtSlashFill) {
    const uint8_t c = static_cast<uint8_t>(gSurface.fillColour);
    std::memset(row + x1, 0, size_t(x2 - x1 + 1));
    // First x >= x1 with (x + y) mod 8 = 0.
    for (int x = x1 + ((8 - ((x1 + y) & 7)) & 7); x <= x2; x += 8) row[x] = c;
  } else {
    std::memset(row + x1, FillAt(x1, y), size_t(x2 - x1 + 1));
  }
}

int FloorDiv(long long a, long long b) {  // b > 0
  long long q = a / b;
  if ((a % b) != 0 && a < 0) --q;
  return static_cast<int>(q);
}

// One line of pixels in colour c (see the rules in the header).
void DrawLine(int x1, int y1, int x2, int y2, uint8_t c) {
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
  const long long n = u2 - u1;
  const long long dv = v2 - v1;
  if (n == 0) {
    Plot(x1, y1, c);
    return;
  }
  if (dv == 0) {  // along a row or a column
    const int from = std::max(u1, 0), to = std::min(u2, uLimit - 1);
    uint8_t* page = Page();
    if (xMajor) {
      std::memset(page + v1 * kW + from, c, size_t(to - from + 1));
    } else {
      for (int u = from; u <= to; ++u) page[u * kW + v1] = c;
    }
    return;
  }
  // v(i) = v1 + floor((2 i dv + n) / 2n): the nearest, ties upwards.
  const int iStart = std::max(0, -u1);
  const int iEnd = static_cast<int>(std::min<long long>(n, uLimit - 1 - u1));
  const long long twoN = 2 * n;
  long long num = 2 * iStart * dv + n;
  int v = v1 + FloorDiv(num, twoN);
  long long rem = num - static_cast<long long>(FloorDiv(num, twoN)) * twoN;  // 0 <= rem < 2n
  const long long step = 2 * dv;
  uint8_t* page = Page();
  for (int i = iStart; i <= iEnd; ++i) {
    const int u = u1 + i;
    if (static_cast<unsigned>(v) < unsigned(vLimit)) {
      if (xMajor)
        page[v * kW + u] = c;
      else
        page[u * kW + v] = c;
    }
    rem += step;
    while (rem >= twoN) {
      rem -= twoN;
      ++v;
    }
    while (rem < 0) {
      rem += twoN;
      --v;
    }
  }
}

// The ellipse's area (see the header): the largest dx >= 0 in row dy, 0 <= dy
// <= ry, of the pixels with 4 dx^2 B + 4 dy^2 A <= A B, A = (2rx+1)^2,
// B = (2ry+1)^2. Radii below 2^15 keep every product within 64 bits.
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

EllipseArea AreaOf(int rx, int ry) { return {rx, ry}; }

bool InArc(int dx, int dy, int start, int end) {
  if (end - start >= 360) return true;
  double deg = std::atan2(-double(dy), double(dx)) * 180.0 / M_PI;
  if (deg < 0) deg += 360.0;
  double s = std::fmod(double(start), 360.0);
  if (s < 0) s += 360.0;
  double e = s + (end - start);
  return (deg >= s && deg <= e) || (deg + 360.0 >= s && deg + 360.0 <= e);
}

// The outline of the ellipse about (cx, cy) in colour c, limited to the arc
// from start to end degrees. Only rows on the screen are worked out.
void DrawEllipseOutline(int cx, int cy, int rx, int ry, uint8_t c, int start = 0, int end = 360) {
  if (cx + rx < 0 || cx - rx >= kW || cy + ry < 0 || cy - ry >= kH) return;
  const EllipseArea area = AreaOf(rx, ry);
  const bool full = end - start >= 360;
  // Half-widths by row, each worked out once: row dy needs its own and the next.
  int cachedDy = -2, cachedW = 0;
  auto halfWidth = [&](int dy) {
    if (dy > ry) return -1;
    if (dy != cachedDy) cachedDy = dy, cachedW = area.HalfWidth(dy);
    return cachedW;
  };
  auto row = [&](int dy) {
    const bool upOn = cy - dy >= 0 && cy - dy < kH;
    const bool downOn = cy + dy >= 0 && cy + dy < kH;
    const int w = halfWidth(dy);
    const int wNext = halfWidth(dy + 1);
    const int from = std::min(wNext + 1, w);
    // Pixels dx = from..w on both sides, clipped to the screen's columns.
    for (int side = -1; side <= 1; side += 2) {
      const int lo = std::max(side > 0 ? cx + from : cx - w, 0);
      const int hi = std::min(side > 0 ? cx + w : cx - from, kW - 1);
      for (int x = lo; x <= hi; ++x) {
        const int dx = x - cx;
        if (upOn && (full || InArc(dx, -dy, start, end))) Page()[(cy - dy) * kW + x] = c;
        if (downOn && (full || InArc(dx, dy, start, end))) Page()[(cy + dy) * kW + x] = c;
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

void FillEllipseArea(int cx, int cy, int rx, int ry) {
  if (cx + rx < 0 || cx - rx >= kW || cy + ry < 0 || cy - ry >= kH) return;
  const EllipseArea area = AreaOf(rx, ry);
  const int yFrom = std::max(cy - ry, 0);
  const int yTo = std::min(cy + ry, kH - 1);
  for (int y = yFrom; y <= yTo; ++y) {
    const int w = area.HalfWidth(std::abs(y - cy));
    FillSpan(y, cx - w, cx + w);
  }
}

// Glyph row masks: kDotMask[bits] has byte k set to 0xFF when dot k (from
// the left, the high bit first) is set, in memory order; kDoubled[bits] is the
// 16-dot row of size 2, each dot twice.
constexpr auto kDotMask = [] {
  std::array<uint64_t, 256> m{};
  for (unsigned bits = 0; bits < 256; ++bits)
    for (int k = 0; k < 8; ++k)
      if (bits & (0x80u >> k)) m[bits] |= uint64_t{0xFF} << (8 * k);  // little-endian byte k
  return m;
}();
constexpr auto kDoubled = [] {
  std::array<uint16_t, 256> d{};
  for (unsigned bits = 0; bits < 256; ++bits)
    for (int k = 0; k < 8; ++k)
      if (bits & (0x80u >> k)) d[bits] |= static_cast<uint16_t>(0xC000u >> (2 * k));
  return d;
}();

// Sets the 8 pixels at dst whose mask bytes are 0xFF to the colour.
inline void Blend8(uint8_t* dst, uint64_t mask, uint64_t colour8) {
  uint64_t old;
  std::memcpy(&old, dst, 8);
  old = (old & ~mask) | (colour8 & mask);
  std::memcpy(dst, &old, 8);
}

int Radius(int r) { return static_cast<uint16_t>(r); }

void TextOrigin(int x, int y, std::string_view text, int& left, int& top) {
  const int w = TextWidth(text);
  const int h = TextHeight(text);
  left = gSurface.justifyH == kCenterText ? x - w / 2 : gSurface.justifyH == kRightText ? x - w + 1 : x;
  top = gSurface.justifyV == kCenterText ? y - h / 2 : gSurface.justifyV == kBottomText ? y - h + 1 : y;
}

}  // namespace

void InitGraph(int& driver, int& mode, std::string_view /*path*/) {
  if (!Display().GraphicsAvailable()) {
    gSurface.result = grNotDetected;
    driver = grNotDetected;
    TraceEvent("graph fail");
    return;
  }
  gSurface = Surface{};
  gSurface.open = true;
  std::memset(gPages, 0, sizeof gPages);
  driver = kGraphDriver;
  mode = kGraphMode;
  gScreen.graphics = true;
  gScreen.visualPage = gPages[0];
  TraceEvent("graph open");
  Display().Refresh();
}

void CloseGraph() {
  if (!gSurface.open) return;
  gSurface.open = false;
  TraceEvent("graph close");
  gScreen.visualPage = nullptr;
  ResetTextScreen();  // text mode again: blank, cursor home, shown
}

int GraphResult() {
  const int r = gSurface.result;
  gSurface.result = grOk;
  return r;
}

int GetMaxX() { return kW - 1; }
int GetMaxY() { return kH - 1; }

void GetAspectRatio(uint16_t& xasp, uint16_t& yasp) {
  xasp = kAspectX;
  yasp = kAspectY;
}

void GetPalette(PaletteType& palette) {
  // The default 16 palette registers of the 640x350 mode.
  static constexpr int8_t kDefault[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  palette.size = 16;
  std::copy(std::begin(kDefault), std::end(kDefault), palette.colors);
}

void SetActivePage(int page) {
  NeedSurface();
  if (page == 0 || page == 1) gSurface.active = page;
}

void SetVisualPage(int page) {
  NeedSurface();
  if (page != 0 && page != 1) return;
  gSurface.visual = page;
  gScreen.visualPage = gPages[page];
  TraceEvent("show %d", page);
  Display().Refresh();
  Display().PageShown();
  RecordFrame();
}

void SetColor(int colour) { gSurface.colour = colour & 15; }
void SetBkColor(int colour) { gSurface.bkColour = colour & 15; }

void SetLineStyle(int style, unsigned /*pattern*/, int thickness) {
  gSurface.lineStyle = style;
  gSurface.thickness = thickness;
}

void SetFillStyle(int pattern, int colour) {
  gSurface.fillPattern = pattern;
  gSurface.fillColour = colour & 15;
}

void SetTextStyle(int /*font*/, int /*direction*/, int size) { gSurface.textSize = std::clamp(size, 1, 10); }

void SetTextJustify(int horizontal, int vertical) {
  gSurface.justifyH = horizontal;
  gSurface.justifyV = vertical;
}

int TextWidth(std::string_view text) { return static_cast<int>(text.size()) * 8 * gSurface.textSize; }
int TextHeight(std::string_view /*text*/) { return 8 * gSurface.textSize; }

void OutTextXY(int x, int y, std::string_view text) {
  NeedSurface();
  int left, top;
  TextOrigin(x, y, text, left, top);
  const int n = gSurface.textSize;
  const int cell = 8 * n;
  const uint8_t c = static_cast<uint8_t>(gSurface.colour);
  const uint64_t colour8 = 0x0101010101010101ull * c;
  uint8_t* page = Page();
  if (top >= kH || top + cell <= 0) return;
  for (size_t i = 0; i < text.size(); ++i) {
    const int cellX = left + static_cast<int>(i) * cell;
    if (cellX >= kW) break;
    if (cellX + cell <= 0) continue;
    const uint8_t* glyph = kFont8x8[static_cast<uint8_t>(text[i])];
    const bool inside = cellX >= 0 && cellX + cell <= kW && top >= 0 && top + cell <= kH;
    if (inside && n == 1) {
      // Whole glyph rows at once: each row's dots as a byte mask, blended in.
      uint8_t* dst = page + top * kW + cellX;
      for (int row = 0; row < 8; ++row, dst += kW)
        if (const unsigned bits = glyph[row]) Blend8(dst, kDotMask[bits], colour8);
      continue;
    }
    if (inside && n == 2) {
      uint8_t* dst = page + top * kW + cellX;
      for (int row = 0; row < 8; ++row, dst += 2 * kW) {
        const unsigned bits = glyph[row];
        if (!bits) continue;
        const uint64_t leftDots = kDotMask[kDoubled[bits] >> 8], rightDots = kDotMask[kDoubled[bits] & 0xFF];
        Blend8(dst, leftDots, colour8);
        Blend8(dst + 8, rightDots, colour8);
        Blend8(dst + kW, leftDots, colour8);
        Blend8(dst + kW + 8, rightDots, colour8);
      }
      continue;
    }
    for (int row = 0; row < 8; ++row) {
      const unsigned bits = glyph[row];
      for (int col = 0; col < 8; ++col) {
        if (!(bits & (0x80u >> col))) continue;
        const int px = cellX + col * n, py = top + row * n;
        for (int dy = 0; dy < n; ++dy)
          for (int dx = 0; dx < n; ++dx) Plot(px + dx, py + dy, c);
      }
    }
  }
}

void Line(int x1, int y1, int x2, int y2) {
  NeedSurface();
  DrawLine(x1, y1, x2, y2, static_cast<uint8_t>(gSurface.colour));
}

void Rectangle(int x1, int y1, int x2, int y2) {
  NeedSurface();
  const uint8_t c = static_cast<uint8_t>(gSurface.colour);
  DrawLine(x1, y1, x2, y1, c);
  DrawLine(x1, y2, x2, y2, c);
  DrawLine(x1, y1, x1, y2, c);
  DrawLine(x2, y1, x2, y2, c);
}

void Bar(int x1, int y1, int x2, int y2) {
  NeedSurface();
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const int top = std::max(y1, 0), bottom = std::min(y2, kH - 1);
  if (top > bottom) return;
  if (x1 <= 0 && x2 >= kW - 1 && gSurface.fillPattern != kLtSlashFill) {
    // Whole rows of one colour lie end to end: one block.
    std::memset(Page() + top * kW, FillAt(0, top), size_t(bottom - top + 1) * kW);
    return;
  }
  for (int y = top; y <= bottom; ++y) FillSpan(y, x1, x2);
}

void Circle(int x, int y, int radius) {
  NeedSurface();
  const int rx = Radius(radius);
  const int ry = static_cast<int>(uint32_t(rx) * kAspectX / kAspectY);
  DrawEllipseOutline(x, y, rx, ry, static_cast<uint8_t>(gSurface.colour));
}

void Ellipse(int x, int y, int startAngle, int endAngle, int rx, int ry) {
  NeedSurface();
  DrawEllipseOutline(x, y, Radius(rx), Radius(ry), static_cast<uint8_t>(gSurface.colour), startAngle, endAngle);
}

void FillEllipse(int x, int y, int rx, int ry) {
  NeedSurface();
  FillEllipseArea(x, y, Radius(rx), Radius(ry));
  DrawEllipseOutline(x, y, Radius(rx), Radius(ry), static_cast<uint8_t>(gSurface.colour));
}

void FloodFill(int x, int y, int border) {
  NeedSurface();
  const uint8_t b = static_cast<uint8_t>(border & 15);
  uint8_t* page = Page();
  if (static_cast<unsigned>(x) >= unsigned(kW) || static_cast<unsigned>(y) >= unsigned(kH)) return;
  if (page[y * kW + x] == b) return;
  // Scan-line fill over a mark of the region; the pattern is painted only
  // after the region is known, so painted pixels cannot stop the search.
  std::vector<uint8_t> in(kPageSize, 0);
  std::vector<std::pair<int, int>> todo{{x, y}};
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
  for (int py = 0; py < kH; ++py)
    for (int px = 0; px < kW; ++px)
      if (in[py * kW + px]) page[py * kW + px] = FillAt(px, py);
}

void PutPixel(int x, int y, int colour) {
  NeedSurface();
  Plot(x, y, static_cast<uint8_t>(colour & 15));
}

int GetPixel(int x, int y) {
  if (!gSurface.open || static_cast<unsigned>(x) >= unsigned(kW) || static_cast<unsigned>(y) >= unsigned(kH)) return 0;
  return Page()[y * kW + x];
}

const uint8_t* PagePixels(int page) { return gPages[page & 1]; }
bool GraphOpen() { return gSurface.open; }
int ActivePageNumber() { return gSurface.active; }
int VisualPageNumber() { return gSurface.visual; }
