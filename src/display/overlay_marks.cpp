#include "display/overlay_marks.h"

#include "platform/screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/graph.h"
#include "platform/screen.h"
#include "report/format_fixed.h"

namespace overlay {

namespace {

// Pixel coordinates stay far inside int, whatever the vector.
constexpr double kFar = 4000;

// To the nearest pixel, halves away from zero.
int Px(double v) {
  const double c = std::clamp(v, -kFar, kFar);
  return static_cast<int>(c < 0 ? c - 0.5 : c + 0.5);
}

constexpr double kHeadCos = 0.90630778703665, kHeadSin = 0.42261826174070;  // 25 degrees
constexpr int kBarb = 7;
constexpr int kDash = 4, kGap = 3;

// The vertical radius of a circle of horizontal radius r on the screen.
double Vertical(double r) { return r * kAspectX / kAspectY; }

// The head at (tx, ty) of an arrow along the unit (ux, uy): two barbs back
// from the tip, open for a velocity; for an acceleration the triangle
// between them filled.
void DrawHead(double tx, double ty, double ux, double uy, double barb, Style style) {
  double ends[2][2];
  for (int side = 0; side < 2; ++side) {
    const double sgn = side == 0 ? -1 : 1;
    const double ex = -ux * kHeadCos + sgn * uy * kHeadSin, ey = -uy * kHeadCos - sgn * ux * kHeadSin;
    ends[side][0] = tx + barb * ex;
    ends[side][1] = ty + barb * ey;
    Line(Px(tx), Px(ty), Px(ends[side][0]), Px(ends[side][1]));
  }
  if (style == Style::Acceleration) {
    const int steps = std::max(2, static_cast<int>(std::ceil(2 * barb * kHeadSin)));
    for (int i = 1; i < steps; ++i) {
      const double f = static_cast<double>(i) / steps;
      Line(Px(tx), Px(ty), Px(ends[0][0] + f * (ends[1][0] - ends[0][0])),
           Px(ends[0][1] + f * (ends[1][1] - ends[0][1])));
    }
  }
}

// A bar of half-length h across the line through (x, y) along (ux, uy).
void Across(double x, double y, double ux, double uy, double h) {
  Line(Px(x - h * uy), Px(y + h * ux), Px(x + h * uy), Px(y - h * ux));
}

}  // namespace

Drawn DrawArrow(int x, int y, double dx, double dy, int colour, Style style) {
  Drawn a;
  double length = std::sqrt(dx * dx + dy * dy);
  if (!(length > 0) || !std::isfinite(length) || !ArrowCanStart(x, y)) return a;
  const int lo = kEdgeMargin, hiX = kScreenWidth - 1 - kEdgeMargin, hiY = kScreenHeight - 1 - kEdgeMargin;
  if (length > kFar) dx *= kFar / length, dy *= kFar / length, length = kFar;
  const double rx = Px(dx), ry = Px(dy);
  if (length < kShortestArrow || rx * rx + ry * ry < kShortestArrow * kShortestArrow) {
    // (a rounded tip nearer than that too) Long enough that the rounded
    // tip is still kShortestArrow away.
    constexpr double kShortest = kShortestArrow + 0.75;
    dx *= kShortest / length, dy *= kShortest / length, length = kShortest;
    a.notToScale = true;
  }
  // The largest part of the vector whose tip stays inside the margin.
  double part = 1;
  auto limit = [&](double from, double d, double low, double high) {
    if (from + d > high) part = std::min(part, std::max(0.0, (high - from) / d));
    if (from + d < low) part = std::min(part, std::max(0.0, (low - from) / d));
  };
  limit(x, dx, lo, hiX);
  limit(y, dy, lo, hiY);
  if (part < 1) {
    a.cut = true;
    dx *= part, dy *= part, length *= part;
  }
  a.drawn = true;
  a.x = x, a.y = y;
  a.tipX = x + Px(dx), a.tipY = y + Px(dy);
  if (length < 1) return a;
  constexpr int kReach = kBarb + 2;  // of the head and the marks beyond the shaft's box
  WillDraw(std::min(x, a.tipX) - kReach, std::min(y, a.tipY) - kReach, std::max(x, a.tipX) + kReach,
           std::max(y, a.tipY) + kReach);
  SetColor(colour);
  const double ux = dx / length, uy = dy / length;
  if (style == Style::Velocity) {
    Line(x, y, a.tipX, a.tipY);
  } else {
    for (double s = 0; s < length; s += kDash + kGap) {
      const double e = std::min(length, s + kDash);
      Line(Px(x + s * ux), Px(y + s * uy), Px(x + e * ux), Px(y + e * uy));
    }
  }
  DrawHead(a.tipX, a.tipY, ux, uy, std::min<double>(kBarb, std::max(4.0, length / 2)), style);
  if (a.notToScale) DrawNotToScaleMark(a, colour);
  if (a.cut) DrawCutMark(a, colour);
  return a;
}

void DrawNotToScaleMark(const Drawn& a, int colour) {
  const double dx = a.tipX - a.x, dy = a.tipY - a.y, length = std::sqrt(dx * dx + dy * dy);
  if (!(length > 0)) return;
  SetColor(colour);
  Across(a.x + dx / 3, a.y + dy / 3, dx / length, dy / length, 3);  // a bar across the shaft
}

void DrawCutMark(const Drawn& a, int colour) {
  const double dx = a.tipX - a.x, dy = a.tipY - a.y, length = std::sqrt(dx * dx + dy * dy);
  if (!(length > 0)) return;
  const double ux = dx / length, uy = dy / length;
  SetColor(colour);
  // Two slashes across the shaft behind the head: the arrow goes on past the edge.
  for (double back : {kBarb + 3.0, kBarb + 6.0}) {
    const double cx = a.tipX - back * ux, cy = a.tipY - back * uy;
    const double sx = -uy * 3 + ux * 2, sy = ux * 3 + uy * 2;
    Line(Px(cx - sx), Px(cy - sy), Px(cx + sx), Px(cy + sy));
  }
}

namespace {

// The angles d(i) = sweep * i / steps, i = 0..steps, each with its cosine
// and sine, for the arcs of the last few sweeps.
struct ArcTable {
  double sweep = 0;
  int steps = 0;
  std::vector<double> values;  // d, cos d, sin d for each i
  double Angle(int i) const { return values[3 * size_t(i)]; }
  double Cos(int i) const { return values[3 * size_t(i) + 1]; }
  double Sin(int i) const { return values[3 * size_t(i) + 2]; }
};
const ArcTable& ArcTableOf(double sweep, int steps) {
  static ArcTable tables[4];
  static int next = 0;
  for (const ArcTable& t : tables)
    if (t.steps == steps && t.sweep == sweep) return t;
  ArcTable& t = tables[next];
  next = (next + 1) % 4;
  t.sweep = sweep, t.steps = steps;
  t.values.clear();
  for (int i = 0; i <= steps; ++i) {
    const double d = sweep * i / steps;
    t.values.insert(t.values.end(), {d, std::cos(d), std::sin(d)});
  }
  return t;
}

}  // namespace

void DrawCurvedArrow(int cx, int cy, int r, double from, double sweep, int colour, Style style) {
  if (!(std::fabs(sweep) > 0)) return;
  const double ry = Vertical(r);
  const int steps = std::max(8, static_cast<int>(std::fabs(sweep) * r));
  const double cosFrom = std::cos(from), sinFrom = std::sin(from);
  // The points at the angles a = from + d(i) as rounded: cos and sin of
  // from + d(i) by the sum rule, less the rounding error e of a, to a few
  // units in the 16th digit. Where a coordinate lies near a half, or the
  // angle beyond 10^8, or the arc reaches past kFar (where Px clamps), the
  // point is worked out from cos a and sin a as Px would: every pixel is the
  // one that those would give.
  const ArcTable& arc = ArcTableOf(sweep, steps);
  static std::vector<int> points;  // x, y of each point
  points.resize(2 * (size_t(steps) + 1));
  int* xs = points.data();
  int* ys = xs + steps + 1;
  xs[0] = Px(cx + r * cosFrom), ys[0] = Px(cy - ry * sinFrom);
  const bool inside = std::abs(cx) + r < kFar - 8 && std::abs(cy) + ry < kFar - 8;
  constexpr double kShift = 8192;  // v + kShift > 0: rounds to nearest by truncation
  int unsure = !inside;
  for (int i = 1; i <= steps; ++i) {
    const double d = arc.Angle(i);
    const double a = from + d;
    const double back = a - from, e = (from - (a - back)) + (d - back);  // from + d = a + e exactly
    const double c = cosFrom * arc.Cos(i) - sinFrom * arc.Sin(i);
    const double s = sinFrom * arc.Cos(i) + cosFrom * arc.Sin(i);
    const double fx = cx + r * (c + e * s) + (kShift + 0.5), fy = cy - ry * (s - e * c) + (kShift + 0.5);
    const int x = static_cast<int>(fx), y = static_cast<int>(fy);
    const double offX = fx - x, offY = fy - y;  // 0 <= off < 1
    xs[i] = x - static_cast<int>(kShift), ys[i] = y - static_cast<int>(kShift);
    unsure |= (std::fabs(e) >= 1e-8) | (offX < 1e-7) | (offX > 1 - 1e-7) | (offY < 1e-7) | (offY > 1 - 1e-7);
  }
  if (unsure)
    for (int i = 1; i <= steps; ++i) {
      const double a = from + arc.Angle(i);
      xs[i] = Px(cx + r * std::cos(a)), ys[i] = Px(cy - ry * std::sin(a));
    }
  WillDraw(cx - r - 6, Px(cy - ry) - 6, cx + r + 6, Px(cy + ry) + 6);
  SetColor(colour);
  const double along = std::fabs(sweep) * r / steps;  // < kDash + kGap
  // The length travelled, and its whole periods of a dash and a gap: the
  // rest is travelled mod (kDash + kGap), exactly.
  constexpr double kPeriod = kDash + kGap;
  double travelled = 0, periods = 0;
  bool lastOn = false;
  for (int i = 1; i <= steps; ++i) {
    travelled += along;
    if (travelled - kPeriod * periods >= kPeriod) periods += 1;
    const bool on = style == Style::Velocity || travelled - kPeriod * periods < kDash;
    const int x = xs[i], y = ys[i], lastX = xs[i - 1], lastY = ys[i - 1];
    // A segment a pixel long is its two ends, and where the last segment
    // drawn ended is drawn already.
    if (on && std::abs(x - lastX) <= 1 && std::abs(y - lastY) <= 1) {
      if (!lastOn) PutPixel(lastX, lastY, colour);
      if (!lastOn || x != lastX || y != lastY) PutPixel(x, y, colour);
    } else if (on) {
      Line(lastX, lastY, x, y);
    }
    lastOn = on;
  }
  const int lastX = xs[steps], lastY = ys[steps];
  const double end = from + sweep, sense = sweep > 0 ? 1 : -1;
  double ux = -r * std::sin(end) * sense, uy = -ry * std::cos(end) * sense;
  const double n = std::sqrt(ux * ux + uy * uy);
  DrawHead(lastX, lastY, ux / n, uy / n, 5, style);
}

void DrawDotted(double x1, double y1, double x2, double y2, int colour) {
  const double dx = x2 - x1, dy = y2 - y1;
  const int n = std::min(4000, std::max(1, static_cast<int>(std::max(std::fabs(dx), std::fabs(dy)))));
  for (int i = 0; i <= n; i += 3) PutPixel(Px(x1 + dx * i / n), Px(y1 + dy * i / n), colour);
}

namespace {

// Sixteen directions about a tip, the first along x, counter-clockwise.
struct Direction {
  double dx, dy;
};
constexpr int kDirections = 16;
const Direction* Directions() {
  static const auto table = [] {
    std::array<Direction, kDirections> t{};
    for (int i = 0; i < kDirections; ++i) {
      const double a = i * 6.283185307179586 / kDirections;
      t[size_t(i)] = {std::cos(a), std::sin(a)};
    }
    return t;
  }();
  return table.data();
}

}  // namespace

bool Labels::Place(std::string_view text, int x, int y, int tipX, int tipY, int colour) {
  const int w = 8 * static_cast<int>(text.size()), h = 8;
  double ux = tipX - x, uy = tipY - y;
  const double n = std::sqrt(ux * ux + uy * uy);
  if (n > 0) ux /= n, uy /= n; else ux = 1, uy = 0;
  // The sixteen directions from the tip, the arrow's own first, then those
  // nearest it: in the order of their scores, of equal ones the first.
  const Direction* directions = Directions();
  double score[kDirections];
  for (int i = 0; i < kDirections; ++i) score[i] = -(directions[i].dx * ux + directions[i].dy * uy);
  Direction tries[kDirections];
  {
    // The scores rise both ways round from the lowest to the highest (each
    // step by at least 1 - cos(pi / 8)): the two ways merged.
    int first = 0;
    for (int i = 1; i < kDirections; ++i)
      if (score[i] < score[first]) first = i;
    tries[0] = directions[first];
    int up = (first + 1) % kDirections, down = (first + kDirections - 1) % kDirections;
    for (int k = 1; k < kDirections; ++k) {
      const bool takeUp = score[up] < score[down] || (score[up] == score[down] && up < down);
      const int i = takeUp ? up : down;
      tries[k] = directions[i];
      if (takeUp) up = (up + 1) % kDirections;
      else down = (down + kDirections - 1) % kDirections;
    }
  }
  // The points of the shaft that a label keeps off.
  int shaftX[9], shaftY[9];
  for (int i = 0; i <= 8; ++i) shaftX[i] = Px(x + (tipX - x) * i / 8.0), shaftY[i] = Px(y + (tipY - y) * i / 8.0);
  // Ring by ring outwards, the first box that is free of everything; failing
  // that, the first one that is free but for the kept boxes.
  Box fallback;
  for (int ring = 0; ring < 12; ++ring)
    for (const Direction& t : tries) {
      const double reach = 3 + 6 * ring + std::fabs(t.dx) * w / 2 + std::fabs(t.dy) * h / 2;
      const int left = Px(tipX + t.dx * reach - w / 2.0), top = Px(tipY + t.dy * reach - h / 2.0);
      const Box box{left, top, left + w - 1, top + h - 1};
      if (box.x1 < within.x1 || box.y1 < within.y1 || box.x2 > within.x2 || box.y2 > within.y2) continue;
      const Box spaced{box.x1 - 1, box.y1 - 1, box.x2 + 1, box.y2 + 1};
      auto clear = [&](const std::vector<Box>& boxes) {
        for (const Box& b : boxes)
          if (Overlap(spaced, b)) return false;
        return true;
      };
      if (!clear(taken)) continue;
      bool offShaft = true;
      for (int i = 0; offShaft && i <= 8; ++i)
        offShaft = !(shaftX[i] >= spaced.x1 && shaftX[i] <= spaced.x2 && shaftY[i] >= spaced.y1 && shaftY[i] <= spaced.y2);
      if (!offShaft) continue;
      if (clear(kept)) return Put(box, text, colour);
      if (fallback.Empty()) fallback = box;
    }
  return !fallback.Empty() && Put(fallback, text, colour);
}

bool Labels::Put(const Box& box, std::string_view text, int colour) {
  taken.push_back(box);
  SetColor(colour);
  OutTextXY(box.x1, box.y1, text);
  return true;
}

std::string ValueText(double v) {
  const double m = std::fabs(v);
  if (v == 0) return "0.00";
  if (m >= 0.1 && m < 1e4 && std::isfinite(v)) return FormatFixed(Real::FromDouble(v), 2, 2);
  // Two significant digits, the exponent as short as it goes: -7.4e-3, 1.2e12.
  char text[24];
  std::snprintf(text, sizeof text, "%.1e", v);
  std::string out = text;
  const size_t e = out.find('e');
  std::string exponent = out.substr(e + 1);
  const bool minus = exponent[0] == '-';
  exponent.erase(0, 1);
  while (exponent.size() > 1 && exponent[0] == '0') exponent.erase(0, 1);
  return out.substr(0, e + 1) + (minus ? "-" : "") + exponent;
}

}  // namespace overlay
