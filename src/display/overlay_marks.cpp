#include "display/overlay_marks.h"

#include "platform/screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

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

bool Overlap(const Box& a, const Box& b) { return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2; }

Drawn DrawArrow(int x, int y, double dx, double dy, int colour, Style style) {
  Drawn a;
  double length = std::sqrt(dx * dx + dy * dy);
  if (!(length > 0) || !std::isfinite(length) || !ArrowCanStart(x, y)) return a;
  const int lo = kEdgeMargin, hiX = kScreenWidth - 1 - kEdgeMargin, hiY = kScreenHeight - 1 - kEdgeMargin;
  if (length > kFar) dx *= kFar / length, dy *= kFar / length, length = kFar;
  if (length < kShortestArrow) {
    // Long enough that the rounded tip is still kShortestArrow away.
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

void DrawCurvedArrow(int cx, int cy, int r, double from, double sweep, int colour, Style style) {
  if (!(std::fabs(sweep) > 0)) return;
  const double ry = Vertical(r);
  const int steps = std::max(8, static_cast<int>(std::fabs(sweep) * r));
  int lastX = Px(cx + r * std::cos(from)), lastY = Px(cy - ry * std::sin(from));
  SetColor(colour);
  double travelled = 0;
  for (int i = 1; i <= steps; ++i) {
    const double a = from + sweep * i / steps;
    const int x = Px(cx + r * std::cos(a)), y = Px(cy - ry * std::sin(a));
    travelled += std::fabs(sweep) * r / steps;
    const bool on = style == Style::Velocity || std::fmod(travelled, kDash + kGap) < kDash;
    if (on) Line(lastX, lastY, x, y);
    lastX = x, lastY = y;
  }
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

bool Labels::Place(const std::string& text, int x, int y, int tipX, int tipY, int colour) {
  const int w = 8 * static_cast<int>(text.size()), h = 8;
  double ux = tipX - x, uy = tipY - y;
  const double n = std::sqrt(ux * ux + uy * uy);
  if (n > 0) ux /= n, uy /= n; else ux = 1, uy = 0;
  // Sixteen directions from the tip, the arrow's own first, then those nearest it.
  constexpr int kTries = 16;
  struct Try {
    double dx, dy, score;
  } tries[kTries];
  for (int i = 0; i < kTries; ++i) {
    const double a = i * 6.283185307179586 / kTries;
    tries[i] = {std::cos(a), std::sin(a), -(std::cos(a) * ux + std::sin(a) * uy)};
  }
  SortFew(tries, tries + kTries, [](const Try& p, const Try& q) { return p.score < q.score; });
  for (int pass = 0; pass < 2; ++pass)
    for (int ring = 0; ring < 12; ++ring)
      for (const Try& t : tries) {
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
        bool free = clear(taken) && (pass == 1 || clear(kept));
        // Off its own line: no point of the shaft inside the box.
        for (int i = 0; free && i <= 8; ++i) {
          const int px = Px(x + (tipX - x) * i / 8.0), py = Px(y + (tipY - y) * i / 8.0);
          if (px >= spaced.x1 && px <= spaced.x2 && py >= spaced.y1 && py <= spaced.y2) free = false;
        }
        if (!free) continue;
        taken.push_back(box);
        SetColor(colour);
        OutTextXY(left, top, text);
        return true;
      }
  return false;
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
