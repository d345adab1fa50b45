// The motion overlay: arrows of known states found on the drawn frame, the
// sum rules on the drawn tips, the scales of a run, the paths and M's centre
// of curvature, the key, and whole passes that end as without the overlay.
#include "display/overlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "display/animation.h"
#include "display/scene.h"
#include "kinematics/time_march.h"
#include "pixels.h"
#include "platform/backends/backend.h"
#include "platform/graph.h"
#include "platform/screen.h"
#include "platform/settings.h"
#include "report/format_fixed.h"
#include "sample_mechanism.h"
#include "scene_support.h"
#include "test_support.h"

namespace {

Real R(double v) { return Real::FromDouble(v); }

struct Vec {
  double x = 0, y = 0;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double Norm(Vec a) { return std::hypot(a.x, a.y); }

struct Point {
  int x = 0, y = 0;
};

// The animation's state at (t, fi2): linkage, C's position, the sign rule, M's path.
KinematicState AnimationState(const MechanismParams& p, Real t, Real fi2) {
  KinematicState s{};
  ComputeLinkage(p, t, fi2, s);
  LocatePointC(p, t, s);
  if (s.Vmx < Real(0)) {
    s.Wm = -s.Wm;
    s.Vm = -s.Vm;
  }
  ComputeCurvature(s);
  return s;
}

// What the arrows should show, from the state and the report's computation
// of C (world units, y up).
struct Vectors {
  Vec Vb, Wb, Vm, Wm, Wmt, Wmn, Vrc, Ve, Vc, Wrc, We, Wcor, Wc;
};

Vectors VectorsOf(const MechanismParams& p, Real t, const KinematicState& animation) {
  KinematicState s = animation;
  ComputePointCMotion(p, t, s);
  auto d = [](Real r) { return r.ToDouble(); };
  const Vec along{std::cos(d(s.fi2)), std::sin(d(s.fi2))}, left{-along.y, along.x};
  Vectors v;
  v.Vb = {d(s.Vb), 0};
  v.Wb = {d(s.Wb), 0};
  v.Vm = {d(s.Vmx), d(s.Vmy)};
  v.Wm = {d(s.Wmx), d(s.Wmy)};
  v.Wmt = (Dot(v.Vm, v.Wm) / Dot(v.Vm, v.Vm)) * v.Vm;
  v.Wmn = v.Wm - v.Wmt;
  v.Vrc = d(s.Vrc) * along;
  v.Ve = {d(s.Vcx1), d(s.Vcy1)};
  v.Vc = {d(s.Vcx), d(s.Vcy)};
  v.Wrc = d(s.Wrc) * along;
  v.We = {d(s.Wcx1), d(s.Wcy1)};
  v.Wcor = d(s.Wcor) * left;
  v.Wc = {d(s.Wcx), d(s.Wcy)};
  return v;
}

int Pixel(double centre, double v, int sign) { return static_cast<int>(std::lround(centre + sign * 100 * v)); }

struct Points {
  Point B, M, C;
};

Points PointsOf(const KinematicState& s) {
  return {{Pixel(320, s.Bx.ToDouble(), 1), Pixel(175, s.By.ToDouble(), -1)},
          {Pixel(320, s.Xm.ToDouble(), 1), Pixel(175, s.Ym.ToDouble(), -1)},
          {Pixel(320, s.Cx.ToDouble(), 1), Pixel(175, s.Cy.ToDouble(), -1)}};
}

// Draws the frame of the state as the animation does, overlay included.
void DrawFrame(const MechanismParams& p, Real t, const KinematicState& s) {
  SetOverlayStep(p, t, s);
  DrawMechanism(s.Bx, s.By, s.Ax, s.Ay, s.Xm, s.Ym, p.R, p.OA, Real(320), Real(175), t, p.dt / Real(4), s.Vb, s.Vm,
                s.Wb, s.Wm, s.Cx, s.Cy, s.Wmn, s.Wmt);
}

// A frame's pixels: the page on screen, or a frame file read back.
struct Page {
  std::vector<uint8_t> px = std::vector<uint8_t>(kScreenWidth * kScreenHeight, 0);
  int At(int x, int y) const {
    if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return -1;
    return px[y * kScreenWidth + x];
  }
};

Page Shown() {
  Page p;
  std::copy(gScreen.visualPage, gScreen.visualPage + kScreenWidth * kScreenHeight, p.px.begin());
  return p;
}

bool ReadFrame(const std::string& path, Page& page) {
  Image image;
  if (!ReadPng(path, image) || image.width != kScreenWidth || image.height != kScreenHeight) return false;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      const uint32_t rgb = image.At(x, y);
      int index = -1;
      for (int i = 0; i < 16; ++i)
        if (rgb == ((uint32_t{kPaletteRgb[i].r} << 16) | (uint32_t{kPaletteRgb[i].g} << 8) | kPaletteRgb[i].b))
          index = i;
      if (index < 0) return false;
      page.px[y * kScreenWidth + x] = static_cast<uint8_t>(index);
    }
  return true;
}

// The screen direction of a world vector.
Vec ScreenUnit(Vec v) { return (1 / Norm(v)) * Vec{v.x, -v.y}; }

bool IsArrowColour(int c) {
  return c == kAbsoluteColour || c == kTransportColour || c == kRelativeColour || c == kCoriolisColour ||
         c == kPartsColour;
}

// The tip of the arrow of colour c from `from` along the world vector v. The
// pixels of the arrows' colours within 1.5 pixels of the ray are followed out
// from the start while they last (an arrow drawn over this one's shaft does
// not end it; a gap does, which leaves other arrows and marks further along
// the same line alone); the tip is the farthest of them in colour c. The
// head's barbs point back.
bool TipAlong(const Page& page, int c, Point from, Vec v, Point& tip) {
  const Vec u = ScreenUnit(v);
  struct Hit {
    double along;
    Point at;
    int colour;
  };
  std::vector<Hit> hits;
  for (int y = from.y - 141; y <= from.y + 141; ++y)
    for (int x = from.x - 141; x <= from.x + 141; ++x) {
      const int colour = page.At(x, y);
      if (!IsArrowColour(colour)) continue;
      const Vec d{double(x - from.x), double(y - from.y)};
      const double along = Dot(d, u), across = std::fabs(d.x * u.y - d.y * u.x);
      if (along >= 0 && along <= 140 && across <= 1.5) hits.push_back({along, {x, y}, colour});
    }
  std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.along < b.along; });
  double reached = 0;
  bool found = false;
  for (const Hit& h : hits) {
    if (h.along > reached + 3) break;  // more than a pixel missing: the line has ended
    reached = h.along;
    if (h.colour == c) tip = h.at, found = true;
  }
  return found;
}

// The tip the overlay should draw: the vector's pixels rounded.
Point WantedTip(Point from, Vec v, double scale) {
  return {from.x + static_cast<int>(std::lround(scale * v.x)), from.y + static_cast<int>(std::lround(-scale * v.y))};
}

// Pixels of colour c within `radius` of a point, the point itself left out.
int CountNear(const Page& page, int c, Point at, int radius) {
  int n = 0;
  for (int y = at.y - radius; y <= at.y + radius; ++y)
    for (int x = at.x - radius; x <= at.x + radius; ++x) n += (x != at.x || y != at.y) && page.At(x, y) == c;
  return n;
}

// One arrow to look for on a frame; `dot` when it must be drawn as a dot.
struct Arrow {
  const char* what;
  int colour;
  Point from;
  Vec v;
  double scale;
  bool dot = false;
};

void ExpectArrows(const Page& page, const std::vector<Arrow>& arrows, const std::string& where) {
  for (const Arrow& a : arrows) {
    SCOPED_TRACE(where + ": " + a.what);
    if (a.dot) {
      EXPECT_EQ(CountNear(page, a.colour, a.from, 14), 0) << "no arrow, only a dot";
      continue;
    }
    ASSERT_GE(a.scale * Norm(a.v), kAccelerationHead) << "the case needs a visible arrow";
    ASSERT_LE(a.scale * Norm(a.v), 135) << "the case needs an arrow that TipAlong can follow";
    Point tip;
    ASSERT_TRUE(TipAlong(page, a.colour, a.from, a.v, tip));
    const Point want = WantedTip(a.from, a.v, a.scale);
    EXPECT_LE(std::abs(tip.x - want.x), 1) << tip.x << "," << tip.y << " for " << want.x << "," << want.y;
    EXPECT_LE(std::abs(tip.y - want.y), 1) << tip.x << "," << tip.y << " for " << want.x << "," << want.y;
  }
}

class Overlay : public ::testing::Test {
 protected:
  void SetUp() override { OpenSurfaceForFrames(100, 330); }
  void TearDown() override {
    EndOverlayRun();
    gSettings = Settings{};
    CloseGraph();
  }
  // The settings, and a run begun for the parameters with the given scales.
  static void Begin(const MechanismParams& p, VectorsKind vectors, bool paths, double vScale, double wScale) {
    gSettings.vectors = vectors;
    gSettings.paths = paths;
    BeginOverlayRun(p, p.dt / Real(4), 320, 175, 100, 330);
    overlay::run.velocityScale = vScale;
    overlay::run.accelerationScale = wScale;
  }
};

// OA 0.5, AB 1.5, R 0.1, fi1o 0.5, fi2o -0.2, AM, G, E 2.
MechanismParams Small(double G, double AM = 0.75) {
  return {R(0.5), R(1.5), R(0.1), R(0.5), R(-0.2), R(AM), R(G), R(2), R(1), R(0.1)};
}

TEST_F(Overlay, ArrowsOfKnownStates) {
  struct Case {
    const char* name;
    MechanismParams p;
    double t, fi2;
    double vScale, wScale;
    bool left;  // M moves to the left: the animation negates Vm, Wm and Wmt
  };
  const Case cases[] = {
      {"C at rest relative to the rod (G = 0)", Small(0), 0.8, -0.15, 60, 25, true},
      {"C sliding, the rod turning", Small(0.8, 1.2), 1.3, -0.3, 50, 25, true},
      {"M moving to the right", Small(0.4), 1.9, 0.2, 40, 20, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Real t = R(c.t);
    const KinematicState s = AnimationState(c.p, t, R(c.fi2));
    ASSERT_EQ(s.Vm < Real(0), c.left);
    const Vectors v = VectorsOf(c.p, t, s);
    const Points at = PointsOf(s);
    const double k = c.vScale, w = c.wScale;
    const bool resting = c.p.G == Real(0);

    Begin(c.p, VectorsKind::Velocities, false, k, w);
    DrawFrame(c.p, t, s);
    std::vector<Arrow> velocities = {
        {"Vb", kAbsoluteColour, at.B, v.Vb, k},
        {"Vm", kAbsoluteColour, at.M, v.Vm, k},
        {"Vc", kAbsoluteColour, at.C, v.Vc, k},
    };
    if (resting) {
      // C is A: it moves with the rod only, A's velocity OA w1 (-sin fi1, cos fi1).
      const double OA = c.p.OA.ToDouble(), w1 = s.w1.ToDouble(), fi1 = s.fi1.ToDouble();
      velocities.push_back({"Vrc", kRelativeColour, at.C, {}, k, true});
      velocities.push_back({"Vc = Ve", kAbsoluteColour, at.C, OA * w1 * Vec{-std::sin(fi1), std::cos(fi1)}, k});
    } else {
      velocities.push_back({"Vrc", kRelativeColour, at.C, v.Vrc, k});
      velocities.push_back({"Ve", kTransportColour, at.C, v.Ve, k});
    }
    ExpectArrows(Shown(), velocities, "velocities");
    // B's arrow lies on B's row.
    Point tip;
    ASSERT_TRUE(TipAlong(Shown(), kAbsoluteColour, at.B, v.Vb, tip));
    EXPECT_EQ(tip.y, at.B.y);

    Begin(c.p, VectorsKind::Accelerations, false, k, w);
    DrawFrame(c.p, t, s);
    std::vector<Arrow> accelerations = {
        {"Wb", kAbsoluteColour, at.B, v.Wb, w}, {"Wm", kAbsoluteColour, at.M, v.Wm, w},
        {"Wmt", kPartsColour, at.M, v.Wmt, w},  {"Wmn", kPartsColour, at.M, v.Wmn, w},
        {"Wc", kAbsoluteColour, at.C, v.Wc, w},
    };
    if (resting) {
      const double OA = c.p.OA.ToDouble(), w1 = s.w1.ToDouble(), fi1 = s.fi1.ToDouble(), E = c.p.E.ToDouble();
      const Vec A{-OA * w1 * w1 * std::cos(fi1) - OA * E * std::sin(fi1),
                  -OA * w1 * w1 * std::sin(fi1) + OA * E * std::cos(fi1)};
      accelerations.push_back({"Wrc", kRelativeColour, at.C, {}, w, true});
      accelerations.push_back({"Wcor", kCoriolisColour, at.C, {}, w, true});
      accelerations.push_back({"Wc = We", kAbsoluteColour, at.C, A, w});
    } else {
      accelerations.push_back({"Wrc", kRelativeColour, at.C, v.Wrc, w});
      accelerations.push_back({"We", kTransportColour, at.C, v.We, w});
      accelerations.push_back({"Wcor", kCoriolisColour, at.C, v.Wcor, w});
    }
    ExpectArrows(Shown(), accelerations, "accelerations");
    // M's parts: the tangential one along the velocity, the normal one across it.
    const Page page = Shown();
    Point tt, tn;
    ASSERT_TRUE(TipAlong(page, kPartsColour, at.M, v.Wmt, tt));
    ASSERT_TRUE(TipAlong(page, kPartsColour, at.M, v.Wmn, tn));
    const Vec vm = ScreenUnit(v.Vm);
    const Vec dt{double(tt.x - at.M.x), double(tt.y - at.M.y)}, dn{double(tn.x - at.M.x), double(tn.y - at.M.y)};
    EXPECT_LE(std::fabs(dt.x * vm.y - dt.y * vm.x), 1.0);
    EXPECT_LE(std::fabs(Dot(dn, vm)), 1.0);
  }
}

// The first frame of a run, t = dt: the rod has turned little and C has
// barely started, yet its Coriolis arrow, scaled up, stands across the rod, on
// the side of the left normal when w2 Vrc > 0.
TEST_F(Overlay, CoriolisArrowStandsAcrossTheRodAtTheFirstStep) {
  for (double E : {2.0, -2.0}) {
    const MechanismParams p = Small(0.8);
    MechanismParams q = p;
    q.E = R(E);
    const Real t = q.dt / Real(4);
    const KinematicState s = AnimationState(q, t, q.fi2o);
    const Vectors v = VectorsOf(q, t, s);
    const double scale = 60 / Norm(v.Wcor);  // a 60-pixel arrow
    Begin(q, VectorsKind::Accelerations, false, 1, scale);
    DrawFrame(q, t, s);
    const Point C = PointsOf(s).C;
    Point tip;
    ASSERT_TRUE(TipAlong(Shown(), kCoriolisColour, C, v.Wcor, tip)) << E;
    const Vec d{double(tip.x - C.x), double(C.y - tip.y)};  // y up
    const double fi2 = q.fi2o.ToDouble();
    const Vec along{std::cos(fi2), std::sin(fi2)}, left{-along.y, along.x};
    EXPECT_LE(std::fabs(Dot(d, along)), 1.0) << E;
    EXPECT_NEAR(Norm(d), 60, 1.0) << E;
    const double side = s.w2.ToDouble() * 2 * q.G.ToDouble() * t.ToDouble();
    EXPECT_GT(Dot(d, left) * side, 0) << E;
  }
}

// Absolute = transport + relative for C's velocity, and + Coriolis for its
// acceleration, on the drawn tips, at frames along a run; each frame scaled
// so that C's longest arrow is 100 pixels. (A long rod keeps B and M, near
// its end, and their arrows away from C.)
TEST_F(Overlay, SumRulesHoldOnTheDrawnTips) {
  const MechanismParams p{R(0.5), R(3), R(0.1), R(0.5), R(-0.2), R(2.8), R(0.8), R(2), R(1.5), R(0.1)};
  int frame = 0, checked = 0;
  RunTimeMarch(p, p.dt / Real(4), MarchVariant::Animation, [&](Real t, Real, const KinematicState& s) {
    if (frame++ % 3 != 0) return;
    const Vectors v = VectorsOf(p, t, s);
    const double k = 100 / std::max({Norm(v.Vc), Norm(v.Ve), Norm(v.Vrc)});
    const double w = 100 / std::max({Norm(v.Wc), Norm(v.We), Norm(v.Wrc), Norm(v.Wcor)});
    // Only frames where every part is an arrow, not a dot.
    if (std::min(k * Norm(v.Vrc), k * Norm(v.Ve)) < kVelocityHead + 2) return;
    if (std::min({w * Norm(v.Wrc), w * Norm(v.We), w * Norm(v.Wcor)}) < kAccelerationHead + 2) return;
    const Point C = PointsOf(s).C;
    SCOPED_TRACE("t = " + std::to_string(t.ToDouble()));

    Begin(p, VectorsKind::Velocities, false, k, w);
    DrawFrame(p, t, s);
    Page page = Shown();
    Point a, e, r, co;
    ASSERT_TRUE(TipAlong(page, kAbsoluteColour, C, v.Vc, a));
    ASSERT_TRUE(TipAlong(page, kTransportColour, C, v.Ve, e));
    ASSERT_TRUE(TipAlong(page, kRelativeColour, C, v.Vrc, r));
    EXPECT_LE(std::abs(a.x - (e.x + r.x - C.x)), 1);
    EXPECT_LE(std::abs(a.y - (e.y + r.y - C.y)), 1);

    Begin(p, VectorsKind::Accelerations, false, k, w);
    DrawFrame(p, t, s);
    page = Shown();
    ASSERT_TRUE(TipAlong(page, kAbsoluteColour, C, v.Wc, a));
    ASSERT_TRUE(TipAlong(page, kTransportColour, C, v.We, e));
    ASSERT_TRUE(TipAlong(page, kRelativeColour, C, v.Wrc, r));
    ASSERT_TRUE(TipAlong(page, kCoriolisColour, C, v.Wcor, co));
    EXPECT_LE(std::abs(a.x - (e.x + r.x - C.x + co.x - C.x)), 1);
    EXPECT_LE(std::abs(a.y - (e.y + r.y - C.y + co.y - C.y)), 1);
    ++checked;
  });
  EXPECT_GE(checked, 10);
}

// --- whole runs ----------------------------------------------------------------

// An animation run with the overlay settings, its frames read back; the
// ground starts where given so that runs can be compared.
std::vector<Page> Animate(const MechanismParams& p, VectorsKind vectors, bool paths) {
  const std::string dir = MakeTempDir();
  StartHeadlessForTest("x");
  gSettings = Settings{};
  gSettings.vectors = vectors;
  gSettings.paths = paths;
  gSettings.frames = dir;
  scene::groundX = 100;
  scene::groundY = 330;
  RunAnimation(p);
  gSettings = Settings{};
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename().string().starts_with("frame-")) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::vector<Page> frames(files.size());
  for (size_t i = 0; i < files.size(); ++i) EXPECT_TRUE(ReadFrame(files[i], frames[i])) << files[i];
  std::filesystem::remove_all(dir);
  return frames;
}

struct MarchStep {
  Real t;
  KinematicState s;
};

std::vector<MarchStep> Steps(const MechanismParams& p) {
  std::vector<MarchStep> out;
  RunTimeMarch(p, p.dt / Real(4), MarchVariant::Animation, [&](Real t, Real, const KinematicState& s) {
    out.push_back({t, s});
  });
  return out;
}

// The longest arrow of a run, velocities and accelerations each, is 120
// pixels: found on its frame, with the scale the pre-pass chose before the
// first frame. B's arrow on another frame has the same scale.
TEST(OverlayRun, TheLongestArrowOfARunIs120Pixels) {
  const MechanismParams p = SampleMechanism(2, 0.1);
  const std::vector<MarchStep> steps = Steps(p);
  for (VectorsKind kind : {VectorsKind::Velocities, VectorsKind::Accelerations}) {
    const bool velocities = kind == VectorsKind::Velocities;
    SCOPED_TRACE(velocities ? "velocities" : "accelerations");
    struct Longest {
      double length = 0;
      size_t frame = 0;
      Point from;
      Vec v;
      int colour = 0;
    } longest;
    for (size_t i = 0; i < steps.size(); ++i) {
      const Vectors v = VectorsOf(p, steps[i].t, steps[i].s);
      const Points at = PointsOf(steps[i].s);
      const std::vector<Longest> all =
          velocities
              ? std::vector<Longest>{{Norm(v.Vb), i, at.B, v.Vb, kAbsoluteColour},
                                     {Norm(v.Vm), i, at.M, v.Vm, kAbsoluteColour},
                                     {Norm(v.Vrc), i, at.C, v.Vrc, kRelativeColour},
                                     {Norm(v.Ve), i, at.C, v.Ve, kTransportColour},
                                     {Norm(v.Vc), i, at.C, v.Vc, kAbsoluteColour}}
              : std::vector<Longest>{
                    {Norm(v.Wb), i, at.B, v.Wb, kAbsoluteColour},     {Norm(v.Wm), i, at.M, v.Wm, kAbsoluteColour},
                    {Norm(v.Wmt), i, at.M, v.Wmt, kPartsColour},      {Norm(v.Wmn), i, at.M, v.Wmn, kPartsColour},
                    {Norm(v.Wrc), i, at.C, v.Wrc, kRelativeColour},   {Norm(v.We), i, at.C, v.We, kTransportColour},
                    {Norm(v.Wcor), i, at.C, v.Wcor, kCoriolisColour}, {Norm(v.Wc), i, at.C, v.Wc, kAbsoluteColour}};
      for (const Longest& l : all)
        if (l.length > longest.length) longest = l;
    }
    const std::vector<Page> frames = Animate(p, kind, false);
    ASSERT_EQ(frames.size(), steps.size());
    Point tip;
    ASSERT_TRUE(TipAlong(frames[longest.frame], longest.colour, longest.from, longest.v, tip));
    EXPECT_NEAR(std::hypot(tip.x - longest.from.x, tip.y - longest.from.y), kLongestArrow, 1.0)
        << "frame " << longest.frame;

    // The frame with B's longest arrow that stays on the screen.
    size_t chosen = 0;
    double chosenLength = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
      const Vectors v = VectorsOf(p, steps[i].t, steps[i].s);
      const double length = kLongestArrow * (velocities ? v.Vb.x : v.Wb.x) / longest.length;
      const int end = PointsOf(steps[i].s).B.x + static_cast<int>(length);
      if (std::fabs(length) > chosenLength && end > 10 && end < kScreenWidth - 10)
        chosen = i, chosenLength = std::fabs(length);
    }
    ASSERT_GT(chosenLength, 30);
    const Vectors v = VectorsOf(p, steps[chosen].t, steps[chosen].s);
    const Vec b = velocities ? v.Vb : v.Wb;
    const Point B = PointsOf(steps[chosen].s).B;
    ASSERT_TRUE(TipAlong(frames[chosen], kAbsoluteColour, B, b, tip));
    EXPECT_EQ(tip.y, B.y);
    EXPECT_NEAR(std::abs(tip.x - B.x), kLongestArrow * Norm(b) / longest.length, 1.0);
  }
}

// With the paths on, frame k shows M's and C's positions of frames 0..k as
// dots in their colours, and M's centre of curvature as a cross; every other
// pixel is the frame without the overlay, but for the key, which stays put.
TEST(OverlayRun, PathsAreTheDotsOfThePositionsSoFar) {
  const MechanismParams p = SampleMechanism(2, 0.1);
  const std::vector<MarchStep> steps = Steps(p);
  const std::vector<Page> off = Animate(p, VectorsKind::Off, false);
  const std::vector<Page> on = Animate(p, VectorsKind::Off, true);
  ASSERT_EQ(off.size(), steps.size());
  ASSERT_EQ(on.size(), steps.size());
  Box key;
  std::vector<Point> M, C;
  for (size_t k = 0; k < steps.size(); ++k) {
    SCOPED_TRACE("frame " + std::to_string(k));
    const Points at = PointsOf(steps[k].s);
    M.push_back(at.M);
    C.push_back(at.C);
    // The centre of curvature: ROm along the normal part of M's acceleration.
    const Vectors v = VectorsOf(p, steps[k].t, steps[k].s);
    const Vec n = (steps[k].s.ROm.ToDouble() * 100 / Norm(v.Wmn)) * v.Wmn;
    const Point centre{at.M.x + static_cast<int>(std::lround(n.x)), at.M.y - static_cast<int>(std::lround(n.y))};
    Pixels cross;
    for (int d = -3; d <= 3; ++d) cross.insert({centre.x + d, centre.y}), cross.insert({centre.x, centre.y + d});

    std::set<std::pair<int, int>> dotsM, dotsC;
    for (const Point& q : M) dotsM.insert({q.x, q.y});
    for (const Point& q : C) dotsC.insert({q.x, q.y});
    Pixels rest;
    int crossFound = 0;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) {
        const int was = off[k].At(x, y), is = on[k].At(x, y);
        const bool inM = dotsM.count({x, y}) != 0, inC = dotsC.count({x, y}) != 0;
        // Later dots cover earlier ones: C's over M's, the cross over both.
        if (cross.count({x, y}) != 0 && is == kPartsColour) {
          ++crossFound;
        } else if (inC) {
          ASSERT_EQ(is, 13) << x << "," << y;
        } else if (inM) {
          ASSERT_EQ(is, 12) << x << "," << y;
        } else if (is != was) {
          rest.insert({x, y});
        }
      }
    EXPECT_GE(crossFound, 12) << "a cross at " << centre.x << "," << centre.y;
    // What is left is the key: the same pixels in every frame, one short row.
    if (k == 0) {
      key = BoxOf(rest);
      EXPECT_LE(key.y2 - key.y1, 7);
      EXPECT_LE(key.x2 - key.x1, 8 * 4);
    }
    EXPECT_EQ(BoxOf(rest), key);
  }
}

// The key: the colours named with the printout's labels, and the two scales
// as the values that 50 pixels stand for; it sits where no frame of the run
// draws, for a mechanism that keeps clear of the bottom left corner and for
// one whose crank sweeps it.
TEST(OverlayRun, KeyNamesTheColoursAndScalesInAFreeCorner) {
  MechanismParams big = SampleMechanism(1, 0.1);
  big.OA = R(2.2);
  big.fi1o = R(3.4);
  big.AM = R(1);
  std::vector<Point> corners;
  for (const MechanismParams& p : {SampleMechanism(2, 0.1), big}) {
    const std::vector<MarchStep> steps = Steps(p);
    double longestV = 0, longestW = 0;
    for (const MarchStep& st : steps) {
      const Vectors v = VectorsOf(p, st.t, st.s);
      for (Vec x : {v.Vb, v.Vm, v.Vrc, v.Ve, v.Vc}) longestV = std::max(longestV, Norm(x));
      for (Vec x : {v.Wb, v.Wm, v.Wmt, v.Wmn, v.Wrc, v.We, v.Wcor, v.Wc}) longestW = std::max(longestW, Norm(x));
    }
    const std::vector<Page> off = Animate(p, VectorsKind::Off, false);
    const std::vector<Page> on = Animate(p, VectorsKind::Both, true);
    ASSERT_EQ(on.size(), steps.size());
    ASSERT_FALSE(on.empty());
    const Page& first = on.front();

    // The key's first row, wherever it is.
    const Pixels row = TextDots("Vb Vm Vc Wb Wm Wc", 0, 0);
    Point key{-1, -1};
    for (int y = 0; y + 8 <= kScreenHeight && key.x < 0; ++y)
      for (int x = 0; x + 8 * 17 <= kScreenWidth && key.x < 0; ++x) {
        bool all = true;
        for (auto [dx, dy] : row)
          if (first.At(x + dx, y + dy) != kAbsoluteColour) {
            all = false;
            break;
          }
        if (all) key = {x, y};
      }
    ASSERT_GE(key.x, 0) << "no key";
    const std::string v = FormatFixed(R(50 * longestV / 120), 2, 2, 7);
    const std::string w = FormatFixed(R(50 * longestW / 120), 2, 2, 7);
    // Row by row: colour, text, and for a scale the value after its arrow.
    struct Row {
      int colour;
      std::string text, value;
    };
    const Row rows[] = {{kAbsoluteColour, "Vb Vm Vc Wb Wm Wc", ""},
                        {kTransportColour, "Ve We", ""},
                        {kRelativeColour, "Vrc Wrc", ""},
                        {kCoriolisColour, "Wcor", ""},
                        {kPartsColour, "Wmt Wmn +ROm", ""},
                        {kKeyColour, "V", v},
                        {kKeyColour, "W", w}};
    for (size_t i = 0; i < std::size(rows); ++i) {
      const int y = key.y + 10 * static_cast<int>(i);
      for (auto [dx, dy] : TextDots(rows[i].text, key.x, y))
        ASSERT_EQ(first.At(dx, dy), rows[i].colour) << rows[i].text;
      for (auto [dx, dy] : TextDots(rows[i].value, key.x + 68, y))
        ASSERT_EQ(first.At(dx, dy), kKeyColour) << rows[i].value;
      if (!rows[i].value.empty()) {
        // The scale's arrow: 50 pixels from x + 12, at the row's middle.
        for (int x = key.x + 12; x <= key.x + 62; ++x) ASSERT_EQ(first.At(x, y + 3), kKeyColour) << x;
        EXPECT_EQ(first.At(key.x + 63, y + 3), 0);
      }
    }
    corners.push_back(key);
    // The key's rows, 7 of them, stay clear of everything the frames draw.
    const int width = 68 + 8 * 7, height = 10 * 7 - 2;
    for (size_t k = 0; k < off.size(); ++k)
      for (int y = key.y; y < key.y + height; ++y)
        for (int x = key.x; x < key.x + width; ++x)
          ASSERT_EQ(off[k].At(x, y), 0) << "frame " << k << " at " << x << "," << y;
  }
  ASSERT_EQ(corners.size(), 2u);
  EXPECT_EQ(corners[0].x, 4) << "bottom left, the first choice";
  EXPECT_NE(corners[1].x, corners[0].x) << "the big crank's run has its key elsewhere";
}

// The overlay changes nothing but pixels: a pass with a printout, and one
// whose animation ends part-way with an overflow (fault 205), give the same
// trace (the same frames shown, the same keys read), output, printout and
// status with the overlay as without it.
TEST(OverlayRun, RunsEndAlikeWithTheOverlay) {
  struct Case {
    std::vector<std::string> values;
    int status;
  };
  const Case cases[] = {
      {{"1", "2", "0.2", "0.5", "-0.2", "1.5", "0.1", "1", "0.5", "0.1"}, 1},
      {{"0.5", "1.5", "0.2", "0", "0", "0.75", "0.1", "2e9", "3", "0.4"}, 205},
  };
  for (const Case& c : cases) {
    std::string trace[2], out[2], printout[2];
    int status[2];
    for (int on = 0; on < 2; ++on) {
      const std::string dir = MakeTempDir();
      std::vector<std::pair<std::string, std::string>> env = {{"SLIDERCRANK_TRACE", dir + "/trace"},
                                                              {"SLIDERCRANK_PRINTER", dir + "/lpt"}};
      if (on) env.push_back({"SLIDERCRANK_VECTORS", "both"}), env.push_back({"SLIDERCRANK_PATHS", "on"});
      const ProgramResult r = RunSlidercrank({"\n" + DialogKeys(c.values) + "\r\x1b", env});
      status[on] = r.status;
      out[on] = r.out;
      trace[on] = ReadFile(dir + "/trace");
      printout[on] = ReadFile(dir + "/lpt");
      std::filesystem::remove_all(dir);
    }
    EXPECT_EQ(status[0], c.status);
    EXPECT_EQ(status[1], status[0]);
    EXPECT_EQ(out[1], out[0]);
    EXPECT_EQ(trace[1], trace[0]);
    EXPECT_EQ(printout[1], printout[0]);
    EXPECT_NE(trace[0].find(" show 0\n"), std::string::npos) << "frames shown";
    EXPECT_EQ(printout[0].empty(), c.status == 205);
  }
}

}  // namespace
