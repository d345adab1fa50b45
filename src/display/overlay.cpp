#include "display/overlay.h"

#include <algorithm>
#include <cmath>

#include "display/overlay_motion.h"
#include "display/world_scale.h"
#include "kinematics/time_march.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/fault.h"
#include "platform/graph.h"
#include "platform/screen.h"
#include "platform/settings.h"
#include "texts/texts.h"

namespace overlay {
Run run;
LastFrame lastFrame;
}  // namespace overlay

namespace {

using namespace overlay;

constexpr int kPathColourM = 12, kPathColourC = 13;  // the points' own colours

bool Velocities() { return run.vectors.kind == VectorsKind::Velocities || run.vectors.kind == VectorsKind::Both; }
bool Accelerations() {
  return run.vectors.kind == VectorsKind::Accelerations || run.vectors.kind == VectorsKind::Both;
}

// To the nearest pixel, halves away from zero, far inside int.
int Px(double v) {
  const double c = std::clamp(v, -4000.0, 4000.0);
  return static_cast<int>(c < 0 ? c - 0.5 : c + 0.5);
}

// --- the key ------------------------------------------------------------------

constexpr int kKeyRow = 10;          // pixels from one row of the key to the next
constexpr int kKeyMargin = 4;        // from the screen's edge
constexpr int kKeyTopEdge = 24;      // below the title
constexpr int kKeyBottomEdge = 336;  // above the value strip
constexpr int kSampleWidth = 24;     // a mark's sample, before its words

enum class Sample { None, VelocityScale, AccelerationScale, NotToScale, Cut, Dotted, Rates, Centre, Paths, Cross };

struct KeyRow {
  Sample sample;
  int colour;
  std::string text;  // code page 866
};

std::vector<KeyRow> keyRows;  // made by BeginOverlayRun

std::string Joined(const char* velocity, const char* acceleration) {
  std::string out = Velocities() ? velocity : "";
  if (Accelerations() && acceleration[0] != 0) out += (out.empty() ? "" : " ") + std::string(acceleration);
  return out;
}

int SampleWidth(Sample s) {
  switch (s) {
    case Sample::None: return 0;
    case Sample::VelocityScale:
    case Sample::AccelerationScale: return 12 + kScaleArrow + 6;
    default: return kSampleWidth;
  }
}

// The key's rows for the settings: the colours named with the printout's
// labels, then each mark with its words; the scales' values are filled in
// once they are known.
std::vector<KeyRow> KeyRows() {
  std::vector<KeyRow> rows;
  auto words = [](TextId id) { return std::string(Text(id)); };
  if (run.vectors.kind != VectorsKind::Off) {
    rows.push_back({Sample::None, kAbsoluteColour, Joined("Vb Vm Vc", "Wb Wm Wc")});
    rows.push_back({Sample::None, kTransportColour, Joined("Ve", "We")});
    rows.push_back({Sample::None, kRelativeColour, Joined("Vrc", "Wrc")});
    if (Accelerations()) rows.push_back({Sample::None, kCoriolisColour, "Wcor"});
    if (Accelerations()) rows.push_back({Sample::None, kPartsColour, "Wmt Wmn"});
    // (one row a colour: the symbols are the printout's)
    if (Velocities()) rows.push_back({Sample::VelocityScale, kKeyColour, ""});
    if (Accelerations()) rows.push_back({Sample::AccelerationScale, kKeyColour, ""});
    rows.push_back({Sample::NotToScale, kKeyColour, words("key-not-to-scale")});
    rows.push_back({Sample::Cut, kKeyColour, words("key-cut")});
    if (Velocities()) rows.push_back({Sample::Dotted, kKeyColour, words("key-parallelogram")});
    rows.push_back({Sample::Rates, kRateColour, Joined("w1 w2", "E E2") + " " + words("key-rates")});
  }
  if (run.vectors.centre) rows.push_back({Sample::Centre, kCentreColour, words("key-centre")});
  if (run.paths) {
    rows.push_back({Sample::Paths, kKeyColour, words("key-paths")});
    rows.push_back({Sample::Cross, kPartsColour, words("key-curvature")});
  }
  return rows;
}

std::string ScaleRowText(bool velocity) {
  const std::string& value = velocity ? run.velocityText : run.accelerationText;
  return "= " + value + " " + std::string(Text(velocity ? TextId("key-velocity") : TextId("key-acceleration")));
}

// The key's size, with the longest text a scale can have.
void KeySize(const std::vector<KeyRow>& rows, int& width, int& height) {
  width = 0;
  for (const KeyRow& r : rows) {
    int chars = static_cast<int>(r.text.size());
    if (r.sample == Sample::VelocityScale || r.sample == Sample::AccelerationScale) {
      const TextId word = r.sample == Sample::VelocityScale ? TextId("key-velocity") : TextId("key-acceleration");
      chars = 3 + kValueChars + static_cast<int>(Text(word).size());
    }
    width = std::max(width, SampleWidth(r.sample) + (r.sample == Sample::None ? 0 : 4) + 8 * chars);
  }
  height = rows.empty() ? 0 : kKeyRow * static_cast<int>(rows.size()) - 2;
}

void DrawKeyRow(const KeyRow& row, int left, int y) {
  const int mid = y + 3;
  int textLeft = left + SampleWidth(row.sample) + (row.sample == Sample::None ? 0 : 4);
  std::string text = row.text;
  switch (row.sample) {
    case Sample::None: break;
    case Sample::VelocityScale:
    case Sample::AccelerationScale: {
      const bool v = row.sample == Sample::VelocityScale;
      SetColor(kKeyColour);
      OutTextXY(left, y, v ? "V" : "W");
      DrawArrow(left + 12, mid, kScaleArrow, 0, kKeyColour, v ? Style::Velocity : Style::Acceleration);
      text = ScaleRowText(v);
      break;
    }
    case Sample::NotToScale: {
      const Drawn a = DrawArrow(left + 2, mid, kShortestArrow - 0.5, 0, kKeyColour, Style::Velocity);
      (void)a;
      break;
    }
    case Sample::Cut: {
      Drawn a = DrawArrow(left, mid, kSampleWidth - 2, 0, kKeyColour, Style::Velocity);
      DrawCutMark(a, kKeyColour);
      break;
    }
    case Sample::Dotted: DrawDotted(left, mid, left + kSampleWidth - 2, mid, kConstructionColour); break;
    case Sample::Rates: DrawCurvedArrow(left + 8, mid, 6, 0.3, 4.5, kRateColour, Style::Velocity); break;
    case Sample::Centre:
      SetColor(kCentreColour);
      OutTextXY(left, y, "P");
      DrawDotted(left + 10, mid, left + kSampleWidth - 2, mid, kCentreColour);
      break;
    case Sample::Paths:
      for (int i = 0; i < 4; ++i) PutPixel(left + 2 + 3 * i, mid, kPathColourM), PutPixel(left + 14 + 3 * i, mid, kPathColourC);
      break;
    case Sample::Cross:
      SetColor(kPartsColour);
      Line(left + 5, mid, left + 11, mid);
      Line(left + 8, mid - 3, left + 8, mid + 3);
      break;
  }
  SetColor(row.colour);
  OutTextXY(textLeft, y, text);
}

// The key's box, its margin included: the key covers it.
Box KeyBox() { return {run.key.x1 - 2, run.key.y1 - 2, run.key.x2 + 2, run.key.y2 + 2}; }

// The key is the same in every frame of a run: it is drawn once, onto the
// kept layer (which holds no paths yet), and its pixels noted.
void DrawKeyOnLayer() {
  if (keyRows.empty()) return;
  const Box box = KeyBox();
  BeginKeptDrawing();
  SetTextStyle(0, 0, 1);
  SetFillStyle(kSolidFill, 0);
  Bar(box.x1, box.y1, box.x2, box.y2);
  int y = run.key.y1;
  for (const KeyRow& row : keyRows) {
    DrawKeyRow(row, run.key.x1, y);
    y += kKeyRow;
  }
  EndKeptDrawing(box.x1, box.y1, box.x2, box.y2);
  const size_t width = size_t(box.x2 - box.x1 + 1);
  run.keyPixels.assign(width * size_t(box.y2 - box.y1 + 1), 0);
  for (int ky = box.y1; ky <= box.y2; ++ky)
    for (int kx = box.x1; kx <= box.x2; ++kx)
      run.keyPixels[size_t(ky - box.y1) * width + size_t(kx - box.x1)] = GetKeptPixel(kx, ky) != 0;
}

// Whether the pixel is one of the key's own (not its background).
bool KeyPixel(int x, int y) {
  if (run.keyPixels.empty()) return false;
  const Box box = KeyBox();
  if (x < box.x1 || x > box.x2 || y < box.y1 || y > box.y2) return false;
  return run.keyPixels[size_t(y - box.y1) * size_t(box.x2 - box.x1 + 1) + size_t(x - box.x1)] != 0;
}

// Over the frame: a Bar of 0 over the key's box lays the layer's pixels
// there, the key over the paths.
void DrawKey() {
  if (keyRows.empty()) return;
  const Box box = KeyBox();
  SetFillStyle(kSolidFill, 0);
  Bar(box.x1, box.y1, box.x2, box.y2);
}

// --- corners ------------------------------------------------------------------

// The corners in the order of preference: bottom left, top right, bottom
// right, and top left last, where the print question goes.
constexpr int kCorners = 4;
Box CornerBox(int corner, int width, int height) {
  const bool right = corner == 1 || corner == 2;
  const bool bottom = corner == 0 || corner == 2;
  const int left = right ? kScreenWidth - kKeyMargin - width : kKeyMargin;
  const int top = bottom ? kKeyBottomEdge - height : kKeyTopEdge;
  return {left, top, left + width - 1, top + height - 1};
}

// Whether the segment crosses the box (Liang-Barsky).
bool Crosses(const SceneArea::Segment& s, const Box& b) {
  if (!Overlap({std::min(s.x1, s.x2), std::min(s.y1, s.y2), std::max(s.x1, s.x2), std::max(s.y1, s.y2)}, b))
    return false;  // (the common case, without a division)
  double t0 = 0, t1 = 1;
  const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {double(s.x1 - b.x1), double(b.x2 - s.x1), double(s.y1 - b.y1), double(b.y2 - s.y1)};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
    } else {
      const double r = q[i] / p[i];
      if (p[i] < 0) t0 = std::max(t0, r);
      else t1 = std::min(t1, r);
      if (t0 > t1) return false;
    }
  }
  return true;
}

bool Crowds(const SceneArea& area, const Box& box) {
  const Box near{box.x1 - 3, box.y1 - 3, box.x2 + 3, box.y2 + 3};
  for (const SceneArea::Rect& r : area.rects)
    if (Overlap({r.x1, r.y1, r.x2, r.y2}, near)) return true;
  return Crosses(area.crank, near) || Crosses(area.rod, near);
}

// --- the inset --------------------------------------------------------------

bool InsetShows(int construction) {
  return construction == kVelocityOfC ? Velocities() : Accelerations();
}

void InsetSize(const InsetShape& shape, int& width, int& height) {
  int columns = 0;
  for (int c = 0; c < kConstructions; ++c) columns += InsetShows(c);
  width = columns == 0 ? 0 : columns * shape.cell + 4;
  height = columns == 0 ? 0 : shape.drawing + kInsetRows * kInsetRow + 3;
}

struct Member {
  const char* symbol;
  Vec v;
  int colour;
  double value;  // signed as printed
};

// A construction: its members tip to tail, then their sum from the first tail.
struct Parts {
  Member members[3];
  int count;
  Member sum;
  Style style;
};

Parts PartsOf(int construction, const Motion& m) {
  const KinematicState& s = m.s;
  auto d = [](Real r) { return r.ToDouble(); };
  switch (construction) {
    case kVelocityOfC:
      return {{{"Ve", m.Ve, kTransportColour, overlay::Length(m.Ve)},
               {"Vrc", m.Vrc, kRelativeColour, d(s.Vrc)}},
              2,
              {"Vc", m.Vc, kAbsoluteColour, d(s.Vc)},
              Style::Velocity};
    case kAccelerationOfC:
      return {{{"We", m.We, kTransportColour, overlay::Length(m.We)},
               {"Wrc", m.Wrc, kRelativeColour, d(s.Wrc)},
               {"Wcor", m.Wcor, kCoriolisColour, d(s.Wcor)}},
              3,
              {"Wc", m.Wc, kAbsoluteColour, d(s.Wc)},
              Style::Acceleration};
    default: {
      // As printed: the animation negates Vm, Wm and with them Wmt while M
      // moves to the left; the printout does not.
      const double sign = s.Vm < Real(0) ? -1 : 1;
      return {{{"Wmt", m.Wmt, kPartsColour, sign * d(s.Wmt)}, {"Wmn", m.Wmn, kPartsColour, d(s.Wmn)}},
              2,
              {"Wm", m.Wm, kAbsoluteColour, sign * d(s.Wm)},
              Style::Acceleration};
    }
  }
}

void DrawConstruction(int construction, const Motion& m, int left, int top) {
  std::vector<InsetMember>& record = lastFrame.inset[construction];
  const Parts parts = PartsOf(construction, m);
  const bool has = construction == kAccelerationOfM || m.hasC;
  // The values, the sum's first.
  std::string values[4];
  if (has) {
    values[0] = ValueText(parts.sum.value);
    for (int i = 0; i < parts.count; ++i) values[i + 1] = ValueText(parts.members[i].value);
  }
  if (has) {
    double longest = overlay::Length(parts.sum.v);
    for (int i = 0; i < parts.count; ++i) longest = std::max(longest, overlay::Length(parts.members[i].v));
    // The longest member shape.arrow pixels, unless the chain (its members
    // as drawn, at least the shortest arrow long, and its sum) would then
    // leave the cell; centred in it.
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;  // the chain's box in pixels (y down) from its tail
    auto measure = [&](double scale) {
      auto drawn = [&](Vec v) {  // as DrawArrow draws it
        Vec d = scale * Vec{v.x, -v.y};
        const double n = overlay::Length(d);
        if (n > 0 && n < kShortestArrow) d = ((kShortestArrow + 0.75) / n) * d;
        return d;
      };
      Vec at;
      x1 = x2 = y1 = y2 = 0;
      auto take = [&](Vec p) {
        x1 = std::min(x1, p.x), x2 = std::max(x2, p.x), y1 = std::min(y1, p.y), y2 = std::max(y2, p.y);
      };
      for (int i = 0; i < parts.count; ++i) take(at = at + drawn(parts.members[i].v));
      take(drawn(parts.sum.v));
    };
    const InsetShape& shape = run.insetShape;
    double scale = longest > 0 ? shape.arrow / longest : 0;
    const double roomX = shape.cell - 2 * kInsetMargin, roomY = shape.drawing - 2 * kInsetMargin;
    for (int round = 0; round < 4; ++round) {
      measure(scale);
      const double fit = std::min({1.0, roomX / std::max(x2 - x1, 1e-9), roomY / std::max(y2 - y1, 1e-9)});
      if (fit >= 1) break;
      scale *= fit * 0.999;
    }
    const int ox = Px(left + shape.cell / 2.0 - (x1 + x2) / 2), oy = Px(top + shape.drawing / 2.0 - (y1 + y2) / 2);
    Labels labels;
    labels.within = {left + 1, top + 1, left + shape.cell - 2, top + shape.drawing - 2};
    int x = ox, y = oy;
    for (int i = 0; i < parts.count; ++i) {
      const Member& p = parts.members[i];
      const Drawn a = DrawArrow(x, y, scale * p.v.x, -scale * p.v.y, p.colour, parts.style);
      record.push_back({p.symbol, values[i + 1], a});
      if (a.drawn) {
        labels.Place(p.symbol, a.x, a.y, a.tipX, a.tipY, p.colour);
        x = a.tipX, y = a.tipY;
      }
    }
    const Drawn sum = DrawArrow(ox, oy, scale * parts.sum.v.x, -scale * parts.sum.v.y, kAbsoluteColour, parts.style);
    record.insert(record.begin(), {parts.sum.symbol, values[0], sum});
    if (sum.drawn) labels.Place(parts.sum.symbol, sum.x, sum.y, sum.tipX, sum.tipY, kAbsoluteColour);
  }
  // The values: the sum first, then the members, each in its colour.
  int y = top + run.insetShape.drawing;
  auto row = [&](const Member& p, const std::string& value) {
    SetColor(p.colour);
    OutTextXY(left + 2, y, p.symbol);
    SetColor(kKeyColour);
    OutTextXY(left + 2 + 8 * 4 + 2, y, has ? value : "-");  // 4 + kValueChars cells fit the cell
    y += kInsetRow;
  };
  row(parts.sum, values[0]);
  for (int i = 0; i < parts.count; ++i) row(parts.members[i], values[i + 1]);
}

void DrawInset(const Motion& m) {
  if (run.inset.Empty()) return;
  SetFillStyle(kSolidFill, 0);
  Bar(run.inset.x1, run.inset.y1, run.inset.x2, run.inset.y2);
  SetColor(kConstructionColour);
  Rectangle(run.inset.x1, run.inset.y1, run.inset.x2, run.inset.y2);
  int left = run.inset.x1 + 2;
  for (int c = 0; c < kConstructions; ++c) {
    if (!InsetShows(c)) continue;
    DrawConstruction(c, m, left, run.inset.y1 + 2);
    left += run.insetShape.cell;
  }
}

// --- the look over the run ----------------------------------------------------

// Steps of the march in one trap; between them the display is kept responsive.
constexpr int kStepsPerTrap = 64;

// The largest magnitudes of the run and, for each corner, the number of
// frames in which the mechanism comes near the key or the inset there.
struct LookAhead {
  double longestV = 0, longestW = 0;
  long long keyCrowded[kCorners] = {}, insetCrowded[2][kCorners] = {};  // the large inset's, the small one's
};

// The animation's march over the run before its first frame, with the
// frames' pixels as the scene works them out: where the run would fault (in
// the march or the scene) the look ends, and the frames before it are the
// ones the run shows.
LookAhead LookOverRun(const MechanismParams& p, Real dt, const Box keys[kCorners], const Box insets[2][kCorners]) {
  LookAhead out;
  MarchRun march = StartMarch(p);
  int16_t groundX = scene::groundX, groundY = scene::groundY;
  const Real x0(scene::x0), y0(scene::y0);
  bool going = true;
  auto consume = [&](Real t, Real step, const KinematicState& s) {
    const ScenePixels px = PixelsOfScene(s.Bx, s.By, s.Ax, s.Ay, s.Xm, s.Ym, p.R, p.OA, x0, y0, s.Cx, s.Cy);
    if (AnchorsGround(t, step)) groundX = px.xB, groundY = px.yB;
    const Motion m = MotionOf(p, t, s);
    const PointsShown shown{ArrowCanStart(px.xB, px.yB), ArrowCanStart(px.xM, px.yM), ArrowCanStart(px.xC, px.yC)};
    out.longestV = std::max(out.longestV, LongestVelocity(m, shown));
    out.longestW = std::max(out.longestW, LongestAcceleration(m, shown));
    const SceneArea area = AreaOfScene(px, groundX, groundY);
    for (int c = 0; c < kCorners; ++c) {
      out.keyCrowded[c] += Crowds(area, keys[c]);
      for (int size = 0; size < 2; ++size)
        out.insetCrowded[size][c] += !insets[size][c].Empty() && Crowds(area, insets[size][c]);
    }
  };
  while (going) {
    KeepResponsive();
    const bool clean = Trapped([&] {
      for (int i = 0; i < kStepsPerTrap && going; ++i) going = MarchStep(p, dt, MarchVariant::Animation, march, consume);
    });
    if (!clean) break;
  }
  return out;
}

// --- the paths --------------------------------------------------------------

// A point of a path: a dot on the kept layer, once; C's dots over M's.
void AddToPath(int x, int y, int colour) {
  if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return;
  uint8_t& at = run.paths_[static_cast<size_t>(y) * kScreenWidth + x];
  if (at == colour || at == kPathColourC) return;
  at = static_cast<uint8_t>(colour);
  if (!KeyPixel(x, y)) PutKeptPixel(x, y, colour);  // the key stays over the paths
}

// --- the frame ----------------------------------------------------------------

struct Pixel {
  int x, y;
};

// The scene's title and value strip.
constexpr Box kTitleBox{100, 5, 100 + 28 * 16 - 1, 20};
constexpr Box kStripBox{10, 340, 10 + 62 * 8 - 1, 347};

// A right-angle mark at (x, y) between the unit directions a and b (screen).
void RightAngle(int x, int y, double ax, double ay, double bx, double by) {
  constexpr double k = 5;
  SetColor(kCentreColour);
  const int x1 = Px(x + k * ax), y1 = Px(y + k * ay), x2 = Px(x + k * ax + k * bx), y2 = Px(y + k * ay + k * by);
  Line(x1, y1, x2, y2);
  Line(x2, y2, Px(x + k * bx), Px(y + k * by));
}

void Unit(double& x, double& y) {
  const double n = std::sqrt(x * x + y * y);
  if (n > 0) x /= n, y /= n;
}

// The instantaneous centre P, its lines to A, B and M and the right angles
// they make with the velocities; off the screen, an arrow at the edge
// towards it.
void DrawCentre(const ScenePixels& px, const Motion& m, Labels& labels) {
  if (!m.hasP) return;
  const double Pxw = px.xO + kPixelsPerUnit * m.P.x, Pyw = px.yO - kPixelsPerUnit * m.P.y;
  if (!std::isfinite(Pxw) || !std::isfinite(Pyw)) return;
  struct Foot {
    int x, y;
    Vec velocity;
  } feet[] = {{px.xA, px.yA, Vec{-m.s.Ay.ToDouble(), m.s.Ax.ToDouble()}},  // A's velocity is w1 OA across OA
              {px.xB, px.yB, m.Vb},
              {px.xM, px.yM, m.Vm}};
  feet[0].velocity = m.w1 * feet[0].velocity;
  const double far = 4000;
  const double tx = std::clamp(Pxw, -far, far), ty = std::clamp(Pyw, -far, far);
  for (const Foot& f : feet) {
    DrawDotted(f.x, f.y, tx, ty, kCentreColour);
    double ax = tx - f.x, ay = ty - f.y, bx = f.velocity.x, by = -f.velocity.y;
    Unit(ax, ay);
    Unit(bx, by);
    if ((ax != 0 || ay != 0) && (bx != 0 || by != 0)) RightAngle(f.x, f.y, ax, ay, bx, by);
  }
  const bool inside = Pxw >= kEdgeMargin && Pxw <= kScreenWidth - 1 - kEdgeMargin && Pyw >= kEdgeMargin &&
                      Pyw <= kScreenHeight - 1 - kEdgeMargin;
  if (inside) {
    const int x = Px(Pxw), y = Px(Pyw);
    SetColor(kCentreColour);
    Circle(x, y, 2);
    labels.Place("P", x, y, x, y, kCentreColour);
    return;
  }
  // From B towards P: an arrow that ends at the edge.
  const Drawn a = DrawArrow(px.xB, px.yB, tx - px.xB, ty - px.yB, kCentreColour, Style::Velocity);
  if (a.drawn) {
    double ux = a.tipX - a.x, uy = a.tipY - a.y;
    Unit(ux, uy);
    const int fromX = Px(a.tipX - 18 * ux), fromY = Px(a.tipY - 18 * uy);
    labels.Place("P", fromX, fromY, a.tipX, a.tipY, kCentreColour);
  }
}

// The angular rates: w1 and E at O, w2 and E2 at the rod's middle, as arcs
// in their sense.
void DrawRates(const ScenePixels& px, const Motion& m, Labels& labels) {
  const double fi1 = m.s.fi1.ToDouble(), fi2 = m.s.fi2.ToDouble();
  const int midX = (px.xA + px.xB) / 2, midY = (px.yA + px.yB) / 2;
  struct Rate {
    const char* symbol;
    double value;
    int x, y, r;
    double from;
    Style style;
    bool shown;
  } rates[] = {
      {"w1", m.w1, px.xO, px.yO, 13, fi1 + 0.5, Style::Velocity, Velocities()},
      {"E", m.E, px.xO, px.yO, 19, fi1 + 0.5, Style::Acceleration, Accelerations()},
      {"w2", m.w2, midX, midY, 13, fi2 + 0.5, Style::Velocity, Velocities()},
      {"E2", m.E2, midX, midY, 19, fi2 + 0.5, Style::Acceleration, Accelerations()},
  };
  for (const Rate& r : rates) {
    if (!r.shown || !(r.value != 0) || !std::isfinite(r.value)) continue;
    const double sweep = r.value > 0 ? 4.2 : -4.2;
    DrawCurvedArrow(r.x, r.y, r.r, r.from, sweep, kRateColour, r.style);
    const double end = r.from + sweep;
    const int ex = Px(r.x + r.r * std::cos(end)), ey = Px(r.y - r.r * kAspectX / kAspectY * std::sin(end));
    labels.Place(r.symbol, r.x, r.y, ex, ey, kRateColour);
  }
}

struct Arrow {
  const char* symbol;
  int x, y;
  Vec v;
  double scale;
  int colour;
  Style style;
  bool absolute;
  double length = 0;  // in pixels
};

}  // namespace

bool OverlayOn() { return gSettings.vectors.kind != VectorsKind::Off || gSettings.paths; }

void BeginOverlayRun(const MechanismParams& p, Real dt) {
  run = overlay::Run{};
  run.vectors = gSettings.vectors;
  run.paths = gSettings.paths;
  keyRows = KeyRows();
  int keyWidth = 0, keyHeight = 0;
  KeySize(keyRows, keyWidth, keyHeight);
  const InsetShape shapes[2] = {kLargeInset, kSmallInset};
  Box keys[kCorners], insets[2][kCorners];
  for (int c = 0; c < kCorners; ++c) {
    keys[c] = keyRows.empty() ? Box{} : CornerBox(c, keyWidth, keyHeight);
    for (int size = 0; size < 2; ++size) {
      int insetWidth = 0, insetHeight = 0;
      InsetSize(shapes[size], insetWidth, insetHeight);
      insets[size][c] = insetWidth == 0 ? Box{} : CornerBox(c, insetWidth, insetHeight);
    }
  }
  const LookAhead look = LookOverRun(p, dt, keys, insets);
  run.velocityScale = look.longestV > 0 ? kLongestArrow / look.longestV : 0;
  run.accelerationScale = look.longestW > 0 ? kLongestArrow / look.longestW : 0;
  run.velocityText = ValueText(kScaleArrow * look.longestV / kLongestArrow);
  run.accelerationText = ValueText(kScaleArrow * look.longestW / kLongestArrow);
  // The two corners, one each and apart, least crowded; of equal ones the
  // large inset, and the first corners by preference.
  long long best = -1;
  int keyCorner = 0, insetCorner = 1, insetSize = 0;
  for (int size = 0; size < 2; ++size)
    for (int k = 0; k < kCorners; ++k)
      for (int i = 0; i < kCorners; ++i) {
        const bool inset = !insets[size][i].Empty();
        if (inset && (i == k || Overlap(keys[k], insets[size][i]))) continue;
        const long long crowded = look.keyCrowded[k] + look.insetCrowded[size][i];
        if (best < 0 || crowded < best) best = crowded, keyCorner = k, insetCorner = i, insetSize = size;
      }
  if (!keyRows.empty()) run.key = keys[keyCorner];
  run.insetShape = shapes[insetSize];
  run.inset = insets[insetSize][insetCorner];
  if (run.paths) run.paths_.assign(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0);
  OpenKeptLayer();
  DrawKeyOnLayer();
}

void SetOverlayStep(const MechanismParams& p, Real t, const KinematicState& s) {
  run.params = p;
  run.t = t;
  run.step = &s;
}

void DrawOverlay(const ScenePixels& px) {
  if (run.step == nullptr) return;
  const KinematicState& k = *run.step;
  run.step = nullptr;
  lastFrame = LastFrame{};
  const Motion m = MotionOf(run.params, run.t, k);

  if (run.paths) {
    AddToPath(px.xM, px.yM, kPathColourM);
    AddToPath(px.xC, px.yC, kPathColourC);
    if (m.hasCentre) {
      const int cx = Px(px.xM + kPixelsPerUnit * m.centre.x), cy = Px(px.yM - kPixelsPerUnit * m.centre.y);
      SetColor(kPartsColour);
      Line(cx - 3, cy, cx + 3, cy);
      Line(cx, cy - 3, cx, cy + 3);
    }
  }

  // Labels keep off the key, the inset, the title, the value strip and the
  // mechanism's letters.
  Labels labels;
  if (!run.key.Empty()) labels.kept.push_back({run.key.x1 - 2, run.key.y1 - 2, run.key.x2 + 2, run.key.y2 + 2});
  if (!run.inset.Empty()) labels.kept.push_back(run.inset);
  labels.kept.push_back(kTitleBox);
  labels.kept.push_back(kStripBox);
  for (Pixel at : {Pixel{px.xO + 8, px.yO}, Pixel{px.xA - 8, px.yA}, Pixel{px.xB + 8, px.yB},
                   Pixel{px.xM + 8, px.yM}, Pixel{px.xC + 8, px.yC}})
    labels.kept.push_back({at.x, at.y, at.x + 7, at.y + 7});

  if (run.vectors.centre) DrawCentre(px, m, labels);
  if (run.vectors.kind != VectorsKind::Off) DrawRates(px, m, labels);

  const double v = run.velocityScale, w = run.accelerationScale;
  Arrow arrows[13];
  int n = 0;
  auto add = [&](const char* symbol, int x, int y, Vec vector, double scale, int colour, Style style, bool absolute) {
    arrows[n++] = {symbol, x, y, vector, scale, colour, style, absolute, overlay::Length(scale * vector)};
  };
  if (Accelerations()) {
    add("Wmt", px.xM, px.yM, m.Wmt, w, kPartsColour, Style::Acceleration, false);
    add("Wmn", px.xM, px.yM, m.Wmn, w, kPartsColour, Style::Acceleration, false);
    if (m.hasC) {
      add("We", px.xC, px.yC, m.We, w, kTransportColour, Style::Acceleration, false);
      add("Wrc", px.xC, px.yC, m.Wrc, w, kRelativeColour, Style::Acceleration, false);
      add("Wcor", px.xC, px.yC, m.Wcor, w, kCoriolisColour, Style::Acceleration, false);
      add("Wc", px.xC, px.yC, m.Wc, w, kAbsoluteColour, Style::Acceleration, true);
    }
    add("Wb", px.xB, px.yB, m.Wb, w, kAbsoluteColour, Style::Acceleration, true);
    add("Wm", px.xM, px.yM, m.Wm, w, kAbsoluteColour, Style::Acceleration, true);
  }
  if (Velocities()) {
    if (m.hasC) {
      add("Ve", px.xC, px.yC, m.Ve, v, kTransportColour, Style::Velocity, false);
      add("Vrc", px.xC, px.yC, m.Vrc, v, kRelativeColour, Style::Velocity, false);
      add("Vc", px.xC, px.yC, m.Vc, v, kAbsoluteColour, Style::Velocity, true);
      // The parallelogram's far sides, under the arrows, where none of its
      // corners is beyond the arrows' margin (where the arrows are cut).
      const Pixel tip{px.xC + Px(v * m.Vc.x), px.yC - Px(v * m.Vc.y)};
      const Pixel relative{px.xC + Px(v * m.Vrc.x), px.yC - Px(v * m.Vrc.y)};
      const Pixel transport{px.xC + Px(v * m.Ve.x), px.yC - Px(v * m.Ve.y)};
      if (ArrowCanStart(tip.x, tip.y) && ArrowCanStart(relative.x, relative.y) &&
          ArrowCanStart(transport.x, transport.y)) {
        DrawDotted(relative.x, relative.y, tip.x, tip.y, kConstructionColour);
        DrawDotted(transport.x, transport.y, tip.x, tip.y, kConstructionColour);
      }
    }
    add("Vb", px.xB, px.yB, m.Vb, v, kAbsoluteColour, Style::Velocity, true);
    add("Vm", px.xM, px.yM, m.Vm, v, kAbsoluteColour, Style::Velocity, true);
  }
  // The parts first and the absolute vectors over them, so that no absolute
  // vector is hidden by its parts; within each, longer arrows first, so
  // that a shorter one along the same line stays in sight.
  SortFew(arrows, arrows + n, [](const Arrow& a, const Arrow& b) {
    if (a.absolute != b.absolute) return !a.absolute;
    return a.length > b.length;
  });
  Drawn drawn[13];
  for (int i = 0; i < n; ++i) {
    const Arrow& a = arrows[i];
    drawn[i] = DrawArrow(a.x, a.y, a.scale * a.v.x, -a.scale * a.v.y, a.colour, a.style);
  }
  // The symbols at the tips, the absolute vectors' first.
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < n; ++i) {
      const Arrow& a = arrows[i];
      if (a.absolute != (pass == 0) || !drawn[i].drawn) continue;
      const bool labelled = labels.Place(a.symbol, drawn[i].x, drawn[i].y, drawn[i].tipX, drawn[i].tipY, a.colour);
      lastFrame.arrows.push_back({a.symbol, drawn[i], a.colour, a.style, a.length, labelled});
    }
  lastFrame.labels = labels.taken;

  DrawInset(m);
  DrawKey();
  SetFillStyle(kLtSlashFill, 7);  // as the scene left it
  SetColor(2);
}

void EndOverlayRun() {
  CloseKeptLayer();
  run = overlay::Run{};
  keyRows.clear();
}
