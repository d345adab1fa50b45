#include "display/overlay.h"

#include <algorithm>
#include <cmath>

#include "display/world_scale.h"
#include "platform/graph.h"
#include "platform/screen.h"
#include "platform/settings.h"
#include "report/format_fixed.h"

namespace overlay {
Run run;
}  // namespace overlay

namespace {

using overlay::run;

struct Vec {
  double x = 0, y = 0;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y}; }
double Length(Vec v) { return std::sqrt(v.x * v.x + v.y * v.y); }  // no hypot: every frame needs dozens

// The parameters the formulas read, in double.
struct Params {
  double OA, AB, AM, G, E, fi1o;
};

Params ParamsOf(const MechanismParams& p) {
  return {p.OA.ToDouble(), p.AB.ToDouble(), p.AM.ToDouble(), p.G.ToDouble(), p.E.ToDouble(), p.fi1o.ToDouble()};
}

// One step's quantities of the linkage and of M's path, under the model's labels.
struct Step {
  double t, fi1, fi2, w1, w2, E2;
  double Vb, Wb, Vmx, Vmy, Vm, Wmx, Wmy, Wmt, Wmn, ROm;  // ROm infinite for a straight path
};

// What is drawn for a step: vectors in world units, x to the right, y up.
struct Motion {
  Vec Vb, Wb;              // along the ground
  Vec Vm, Wm, Wmt, Wmn;    // M, with the tangential and normal parts of its acceleration
  Vec Vrc, Ve, Vc;         // C: relative, transport, absolute velocity
  Vec Wrc, We, Wcor, Wc;   // C: relative, transport, Coriolis, absolute acceleration
  Vec centre;              // M's centre of curvature, relative to M
  bool hasCentre = false;  // none for a straight path
};

// The vectors of a step; C's motion by the composition of motions.
Motion MotionOf(const Params& p, const Step& s) {
  Motion m;
  m.Vb = {s.Vb, 0};
  m.Wb = {s.Wb, 0};
  m.Vm = {s.Vmx, s.Vmy};
  m.Wm = {s.Wmx, s.Wmy};
  // Wmt / Vm is the same whichever sign the animation gave Vm (and Wmt with it).
  m.Wmt = s.Vm != 0 ? (s.Wmt / s.Vm) * m.Vm : Vec{};
  m.Wmn = m.Wm - m.Wmt;
  const double normal = Length(m.Wmn);
  if (std::isfinite(s.ROm) && normal > 0) {
    m.centre = (s.ROm / normal) * m.Wmn;
    m.hasCentre = std::isfinite(m.centre.x) && std::isfinite(m.centre.y);
  }

  const double c1 = std::cos(s.fi1), s1 = std::sin(s.fi1), c2 = std::cos(s.fi2), s2 = std::sin(s.fi2);
  const Vec along{c2, s2}, left{-s2, c2};  // the rod's direction and its left normal
  const double Src = p.G * (s.t * s.t), Vrc = 2 * p.G * s.t, Wrc = 2 * p.G;
  m.Vrc = Vrc * along;
  m.Ve = {-p.OA * s.w1 * s1 - Src * s.w2 * s2, p.OA * s.w1 * c1 + Src * s.w2 * c2};
  m.Vc = m.Ve + m.Vrc;
  const double w1w1 = s.w1 * s.w1, w2w2 = s.w2 * s.w2;
  m.Wrc = Wrc * along;
  m.We = {-p.OA * w1w1 * c1 - Src * w2w2 * c2 - p.OA * p.E * s1 - Src * s.E2 * s2,
          -p.OA * w1w1 * s1 - Src * w2w2 * s2 + p.OA * p.E * c1 + Src * s.E2 * c2};
  m.Wcor = (2 * s.w2 * Vrc) * left;
  m.Wc = m.We + m.Wrc + m.Wcor;
  return m;
}

double LongestVelocity(const Motion& m) {
  return std::max({Length(m.Vb), Length(m.Vm), Length(m.Vrc), Length(m.Ve), Length(m.Vc)});
}

double LongestAcceleration(const Motion& m) {
  return std::max({Length(m.Wb), Length(m.Wm), Length(m.Wmt), Length(m.Wmn), Length(m.Wrc), Length(m.We),
                   Length(m.Wcor), Length(m.Wc)});
}

bool Velocities() { return run.vectors == VectorsKind::Velocities || run.vectors == VectorsKind::Both; }
bool Accelerations() { return run.vectors == VectorsKind::Accelerations || run.vectors == VectorsKind::Both; }

// --- the key ------------------------------------------------------------------

constexpr int kKeyRow = 10;          // pixels from one row of the key to the next
constexpr int kKeyMargin = 4;        // from the screen's edge
constexpr int kKeyTopEdge = 24;      // below the title
constexpr int kKeyBottomEdge = 336;  // above the value strip
constexpr int kKeyScaleLeft = 12;    // the scale arrow, after its letter
constexpr int kKeyValueLeft = kKeyScaleLeft + kScaleArrow + 6;
constexpr int kValueChars = 7;  // a scale's text, cut as in the value strip

struct KeyRow {
  int colour;
  std::string text;
  int scaleHeads = 0;  // a scale row: 1 for velocities, 2 for accelerations
};

// The key of the run, made by BeginOverlayRun.
std::vector<KeyRow> keyRows;

std::string Joined(const char* velocity, const char* acceleration) {
  std::string out = Velocities() ? velocity : "";
  if (Accelerations()) out += (out.empty() ? "" : " ") + std::string(acceleration);
  return out;
}

// The key's rows for the settings, labelled as in the printout.
std::vector<KeyRow> KeyRows() {
  std::vector<KeyRow> rows;
  if (run.vectors != VectorsKind::Off) {
    rows.push_back({kAbsoluteColour, Joined("Vb Vm Vc", "Wb Wm Wc")});
    rows.push_back({kTransportColour, Joined("Ve", "We")});
    rows.push_back({kRelativeColour, Joined("Vrc", "Wrc")});
    if (Accelerations()) rows.push_back({kCoriolisColour, "Wcor"});
  }
  std::string parts = Accelerations() ? "Wmt Wmn" : "";
  if (run.paths) parts += (parts.empty() ? "" : " ") + std::string("+ROm");
  if (!parts.empty()) rows.push_back({kPartsColour, parts});
  if (Velocities()) rows.push_back({kKeyColour, "V", 1});
  if (Accelerations()) rows.push_back({kKeyColour, "W", 2});
  return rows;
}

// The key's size, with the longest text a scale can have.
void KeySize(const std::vector<KeyRow>& rows, int& width, int& height) {
  width = 0;
  for (const KeyRow& r : rows) {
    const int w = r.scaleHeads != 0 ? kKeyValueLeft + 8 * kValueChars : 8 * static_cast<int>(r.text.size());
    width = std::max(width, w);
  }
  height = rows.empty() ? 0 : kKeyRow * static_cast<int>(rows.size()) - 2;
}

struct Rect {
  double x1, y1, x2, y2;
};

bool Overlap(const Rect& a, const Rect& b) { return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2; }

// The key's corners, in the order of preference: bottom left, top right,
// bottom right, and top left last, where the print question goes.
constexpr int kCorners = 4;
void CornerOf(int corner, int width, int height, int& left, int& top) {
  const bool right = corner == 1 || corner == 2;
  const bool bottom = corner == 0 || corner == 2;
  left = right ? kScreenWidth - kKeyMargin - width : kKeyMargin;
  top = bottom ? kKeyBottomEdge - height : kKeyTopEdge;
}

std::string ScaleText(double scale) {
  if (!(scale > 0) || !std::isfinite(scale)) return "";
  // The value is a positive double; clamped to the largest real it makes a
  // real without fault.
  const double value = std::min(kScaleArrow / scale, kRealMax);
  return FormatFixed(Real::FromDouble(value), 2, 2, kValueChars);
}

// --- the pre-pass ------------------------------------------------------------

// The largest magnitudes of the run and, for each corner of the key, the
// number of frames in which the mechanism comes near it.
struct PrePass {
  double longestV = 0, longestW = 0;
  long long crowded[kCorners] = {};
};

// The time march of the animation over the same steps, in double. The time
// is summed in Real, as the march sums it, so that the run has the same
// steps to its end; a sum that could leave the range of reals ends the pass
// instead (the march itself would fault there).
PrePass RunPrePass(const MechanismParams& mp, Real dt, int x0, int y0, int groundX, int groundY) {
  const Params p = ParamsOf(mp);
  const double step = dt.ToDouble();
  const double R = mp.R.ToDouble();
  const double r = std::round(kPixelsPerUnit * R), a = std::round(kPixelsPerUnit * p.OA);
  const double g = std::round(r * kAspectX / kAspectY);

  std::vector<KeyRow> rows = KeyRows();
  int width = 0, height = 0;
  KeySize(rows, width, height);
  Rect corners[kCorners];
  for (int c = 0; c < kCorners; ++c) {
    int left = 0, top = 0;
    CornerOf(c, width, height, left, top);
    corners[c] = {left - 3.0, top - 3.0, left + width + 3.0, top + height + 3.0};
  }

  PrePass out;
  double gx = groundX, gy = groundY;
  Real t(0);
  double fi2 = mp.fi2o.ToDouble();
  for (;;) {
    Step s{};
    s.t = t.ToDouble();
    s.fi1 = p.fi1o + p.E * (s.t * s.t) / 2;
    s.w1 = p.E * s.t;
    s.fi2 = fi2;
    const double c1 = std::cos(s.fi1), s1 = std::sin(s.fi1), c2 = std::cos(s.fi2), s2 = std::sin(s.fi2);
    s.w2 = -(p.OA / p.AB) * c1 * s.w1 / c2;
    s.E2 = (p.OA / p.AB) * (s.w1 * s.w1 * s1 - p.E * c1) / c2 + s.w2 * s.w2 * s2 / c2;
    const double w1w1 = s.w1 * s.w1, w2w2 = s.w2 * s.w2;
    s.Vb = -p.OA * s.w1 * s1 - p.AB * s.w2 * s2;
    s.Vmx = -p.OA * s.w1 * s1 - p.AM * s.w2 * s2;
    s.Vmy = p.OA * s.w1 * c1 + p.AM * s.w2 * c2;
    s.Vm = std::sqrt(s.Vmx * s.Vmx + s.Vmy * s.Vmy);
    s.Wb = -p.OA * (w1w1 * c1 + p.E * s1) - p.AB * (w2w2 * c2 + s.E2 * s2);
    s.Wmx = -p.OA * w1w1 * c1 - p.AM * w2w2 * c2 - p.OA * p.E * s1 - p.AM * s.E2 * s2;
    s.Wmy = -p.OA * w1w1 * s1 - p.AM * w2w2 * s2 + p.OA * p.E * c1 + p.AM * s.E2 * c2;
    const double Wm = std::sqrt(s.Wmx * s.Wmx + s.Wmy * s.Wmy);
    if (!(Wm == 0 || s.Vm == 0)) {
      s.Wmt = (s.Vmx * s.Wmx + s.Vmy * s.Wmy) / s.Vm;
      s.Wmn = std::sqrt(std::max(0.0, Wm * Wm - s.Wmt * s.Wmt));
      s.ROm = s.Wmn == 0 ? HUGE_VAL : s.Vm * s.Vm / s.Wmn;
      const Motion m = MotionOf(p, s);
      const double v = LongestVelocity(m), w = LongestAcceleration(m);
      // Beyond the range of reals the animation faults at this step or before.
      if (!(v <= kRealMax && w <= kRealMax && std::isfinite(s.E2))) break;
      out.longestV = std::max(out.longestV, v);
      out.longestW = std::max(out.longestW, w);

      // Where the frame puts the mechanism: marks and letters, the wheel, the ground.
      auto at = [&](double X, double Y) { return Vec{x0 + kPixelsPerUnit * X, y0 - kPixelsPerUnit * Y}; };
      const Vec A = at(p.OA * c1, p.OA * s1), B = at(p.OA * c1 + p.AB * c2, p.OA * s1 + p.AB * s2);
      const Vec M = at(p.OA * c1 + p.AM * c2, p.OA * s1 + p.AM * s2);
      const double Src = p.G * (s.t * s.t);
      const Vec C = at(p.OA * c1 + Src * c2, p.OA * s1 + Src * s2);
      if (s.t == 2 * step) gx = std::round(B.x), gy = std::round(B.y);
      const Rect parts[] = {
          {A.x - 12, A.y - 4, A.x + 4, A.y + 8},
          {M.x - 4, M.y - 4, M.x + 16, M.y + 8},
          {C.x - 4, C.y - 4, C.x + 16, C.y + 8},
          {B.x - r - 1, B.y - r - 1, B.x + std::max(r, 16.0) + 1, B.y + r + 1},
          {gx - a - 52, gy + g, gx + a + 52, gy + g + 5},
      };
      for (int c = 0; c < kCorners; ++c)
        for (const Rect& part : parts)
          if (Overlap(part, corners[c])) {
            ++out.crowded[c];
            break;
          }
      fi2 = fi2 + s.w2 * step + s.E2 * (step * step) / 2;
    }
    if (!(std::fabs(s.t) + std::fabs(step) < kRealMax / 2)) break;
    const Real before = t;
    t = t + dt;
    if (t - dt >= mp.tEnd) break;
    if (!(t > before)) break;
  }
  return out;
}

// --- drawing ---------------------------------------------------------------

// Pixel coordinates stay far inside int, whatever the vector.
constexpr double kFar = 4000;

// To the nearest pixel, halves away from zero.
int Px(double v) {
  const double c = std::clamp(v, -kFar, kFar);
  return static_cast<int>(c < 0 ? c - 0.5 : c + 0.5);
}

// The tip of the arrow of v (world units, y up) from the pixel (x, y) at
// scale pixels per unit: the vector's pixels rounded, halves away from zero.
Vec TipOf(int x, int y, Vec v, double scale) {
  double dx = v.x * scale, dy = -v.y * scale;
  const double length = Length({dx, dy});
  if (length > kFar) dx *= kFar / length, dy *= kFar / length;
  return {double(x + Px(dx)), double(y + Px(dy))};
}

// The vector v as an arrow from the pixel (x, y) with one or two heads; a
// dot when it is shorter than its head.
void DrawArrow(int x, int y, Vec v, double scale, int colour, int heads) {
  SetColor(colour);
  const double length = Length(scale * v);
  if (!(length >= (heads == 2 ? kAccelerationHead : kVelocityHead))) {
    PutPixel(x, y, colour);
    return;
  }
  const Vec tip = TipOf(x, y, v, scale);
  Line(x, y, Px(tip.x), Px(tip.y));
  // Barbs at 25 degrees either side of the shaft, pointing back.
  const double ux = v.x / Length(v), uy = -v.y / Length(v);
  constexpr double kCos = 0.90630778703665, kSin = 0.42261826174070;
  for (int h = 0; h < heads; ++h) {
    const double bx = tip.x - h * kSecondHead * ux, by = tip.y - h * kSecondHead * uy;
    for (int side : {-1, 1}) {
      const double ex = -ux * kCos + side * uy * kSin, ey = -uy * kCos - side * ux * kSin;
      Line(Px(bx), Px(by), Px(bx + kBarb * ex), Px(by + kBarb * ey));
    }
  }
}

// A thin dotted line: every third pixel.
void DrawDotted(Vec from, Vec to, int colour) {
  const double dx = to.x - from.x, dy = to.y - from.y;
  const int n = std::max(1, static_cast<int>(std::max(std::fabs(dx), std::fabs(dy))));
  for (int i = 0; i <= n; i += 3) PutPixel(Px(from.x + dx * i / n), Px(from.y + dy * i / n), colour);
}

void AddToPath(std::vector<int32_t>& path, std::vector<bool>& seen, int x, int y) {
  if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return;
  const int32_t i = y * kScreenWidth + x;
  if (seen.empty()) seen.assign(kScreenWidth * kScreenHeight, false);
  if (seen[i]) return;
  seen[i] = true;
  path.push_back(i);
}

void DrawPath(const std::vector<int32_t>& path, int colour) {
  for (int32_t i : path) PutPixel(i % kScreenWidth, i / kScreenWidth, colour);
}

void DrawKey(const std::vector<KeyRow>& rows) {
  int y = run.keyTop;
  for (const KeyRow& row : rows) {
    SetColor(row.colour);
    OutTextXY(run.keyLeft, y, row.text);
    if (row.scaleHeads != 0) {
      // An arrow of kScaleArrow pixels and the value it stands for.
      DrawArrow(run.keyLeft + kKeyScaleLeft, y + 3, {1, 0}, kScaleArrow, kKeyColour, row.scaleHeads);
      SetColor(kKeyColour);
      OutTextXY(run.keyLeft + kKeyValueLeft, y, row.scaleHeads == 1 ? run.velocityText : run.accelerationText);
    }
    y += kKeyRow;
  }
}

}  // namespace

bool OverlayOn() { return gSettings.vectors != VectorsKind::Off || gSettings.paths; }

void BeginOverlayRun(const MechanismParams& p, Real dt, int x0, int y0, int groundX, int groundY) {
  run = overlay::Run{};
  run.vectors = gSettings.vectors;
  run.paths = gSettings.paths;
  const PrePass pass = RunPrePass(p, dt, x0, y0, groundX, groundY);
  run.velocityScale = pass.longestV > 0 ? kLongestArrow / pass.longestV : 0;
  run.accelerationScale = pass.longestW > 0 ? kLongestArrow / pass.longestW : 0;
  run.velocityText = ScaleText(run.velocityScale);
  run.accelerationText = ScaleText(run.accelerationScale);
  int best = 0;
  for (int c = 1; c < kCorners; ++c)
    if (pass.crowded[c] < pass.crowded[best]) best = c;
  keyRows = KeyRows();
  int width = 0, height = 0;
  KeySize(keyRows, width, height);
  CornerOf(best, width, height, run.keyLeft, run.keyTop);
}

void SetOverlayStep(const MechanismParams& p, Real t, const KinematicState& s) {
  run.params = p;
  run.t = t.ToDouble();
  run.step = &s;
}

void DrawOverlay(int xB, int yB, int xM, int yM, int xC, int yC) {
  if (run.step == nullptr) return;
  const KinematicState& k = *run.step;
  run.step = nullptr;

  Step s{};
  s.t = run.t;
  s.fi1 = k.fi1.ToDouble(), s.fi2 = k.fi2.ToDouble();
  s.w1 = k.w1.ToDouble(), s.w2 = k.w2.ToDouble(), s.E2 = k.E2.ToDouble();
  s.Vb = k.Vb.ToDouble(), s.Wb = k.Wb.ToDouble();
  s.Vmx = k.Vmx.ToDouble(), s.Vmy = k.Vmy.ToDouble(), s.Vm = k.Vm.ToDouble();
  s.Wmx = k.Wmx.ToDouble(), s.Wmy = k.Wmy.ToDouble();
  s.Wmt = k.Wmt.ToDouble(), s.Wmn = k.Wmn.ToDouble();
  s.ROm = k.ROm.ToDouble() == kRealMax ? HUGE_VAL : k.ROm.ToDouble();
  const Motion m = MotionOf(ParamsOf(run.params), s);

  if (run.paths) {
    AddToPath(run.pathM, run.seenM, xM, yM);
    AddToPath(run.pathC, run.seenC, xC, yC);
    DrawPath(run.pathM, 12);
    DrawPath(run.pathC, 13);
    if (m.hasCentre) {
      const int cx = Px(xM + kPixelsPerUnit * m.centre.x), cy = Px(yM - kPixelsPerUnit * m.centre.y);
      SetColor(kPartsColour);
      Line(cx - 3, cy, cx + 3, cy);
      Line(cx, cy - 3, cx, cy + 3);
    }
  }

  const double v = run.velocityScale, w = run.accelerationScale;
  struct Arrow {
    int x, y;
    Vec vector;
    double scale;
    int colour, heads;
    double length = 0;  // in pixels
  };
  Arrow arrows[13];
  int n = 0;
  auto add = [&](int x, int y, Vec vector, double scale, int colour, int heads) {
    arrows[n++] = {x, y, vector, scale, colour, heads, Length(scale * vector)};
  };
  // Each whole after its parts: of two arrows of one length the whole is on top.
  if (Accelerations()) {
    add(xM, yM, m.Wmt, w, kPartsColour, 2);
    add(xM, yM, m.Wmn, w, kPartsColour, 2);
    add(xC, yC, m.We, w, kTransportColour, 2);
    add(xC, yC, m.Wrc, w, kRelativeColour, 2);
    add(xC, yC, m.Wcor, w, kCoriolisColour, 2);
    add(xB, yB, m.Wb, w, kAbsoluteColour, 2);
    add(xM, yM, m.Wm, w, kAbsoluteColour, 2);
    add(xC, yC, m.Wc, w, kAbsoluteColour, 2);
  }
  if (Velocities()) {
    add(xC, yC, m.Ve, v, kTransportColour, 1);
    add(xC, yC, m.Vrc, v, kRelativeColour, 1);
    add(xB, yB, m.Vb, v, kAbsoluteColour, 1);
    add(xM, yM, m.Vm, v, kAbsoluteColour, 1);
    add(xC, yC, m.Vc, v, kAbsoluteColour, 1);
    // The parallelogram's far sides, under the arrows.
    if (Length(v * m.Vrc) >= kVelocityHead && Length(v * m.Ve) >= kVelocityHead) {
      const Vec tip = TipOf(xC, yC, m.Vc, v);
      DrawDotted(TipOf(xC, yC, m.Vrc, v), tip, kConstructionColour);
      DrawDotted(TipOf(xC, yC, m.Ve, v), tip, kConstructionColour);
    }
  }
  // Longer arrows first, so that a shorter one along the same line (a part
  // along its whole, a dot) stays in sight.
  std::stable_sort(arrows, arrows + n, [](const Arrow& a, const Arrow& b) { return a.length > b.length; });
  for (int i = 0; i < n; ++i)
    DrawArrow(arrows[i].x, arrows[i].y, arrows[i].vector, arrows[i].scale, arrows[i].colour, arrows[i].heads);
  DrawKey(keyRows);
  SetColor(2);
}

void EndOverlayRun() {
  run = overlay::Run{};
  keyRows.clear();
}
