/*
 * Draws the animation frame by frame on two pages: a frame goes onto the hidden page, then the
 * pages change places. StartScene must run first, since it opens the graphics, sets the page
 * numbers and places O. DrawStep unpacks a state for DrawMechanism, which calls DrawScene and then
 * FlipPages. The ground anchor lives in the scene namespace, so later frames still find it.
 */
#include "display/scene.h"

#include <algorithm>
#include <string_view>

#include "display/overlay.h"
#include "platform/graph.h"
#include "report/format_fixed.h"
#include "texts/texts.h"


namespace {

// Pixel arithmetic is 16-bit: a sum out of range keeps its low 16 bits.
inline int16_t P(int v) { return static_cast<int16_t>(v); }


// A strip value: width 2, 2 decimals, at most 7 characters.
struct StripText {
  char chars[kFixedTextMax];
  int size;
  explicit StripText(Real v) : size(FormatFixedTo(v, 2, 2, 7, chars)) {}
  std::string_view View() const { return {chars, static_cast<size_t>(size)}; }
};

}  // namespace

void StartScene() {
  int driver = 0, mode = 0;
  InitGraph(driver, mode, "");
  GraphResult();  // read and dropped

  // The two numbers must start different: FlipPages toggles each by itself and never compares
  // them.
  scene::activePage = 1;
  scene::visualPage = 0;
  SetActivePage(1);
  scene::x0 = RoundToPixel(Real(GetMaxX()) / Real(2));
  scene::y0 = RoundToPixel(Real(GetMaxY()) / Real(2));
}

void DrawStep(const MechanismParams& p, Real t, Real dt, const KinematicState& s) {
  // Nearly every argument is a Real, so the compiler accepts a swapped pair; Wmn goes before Wmt,
  // though the strip shows them the other way round.
  DrawMechanism(s.Bx, s.By, s.Ax, s.Ay, s.Xm, s.Ym, p.R, p.OA, Real(scene::x0), Real(scene::y0), t, dt, s.Vb, s.Vm,
                s.Wb, s.Wm, s.Cx, s.Cy, s.Wmn, s.Wmt);
}

void DrawMechanism(Real Bx, Real By, Real Ax, Real Ay, Real Xm, Real Ym, Real R, Real OA, Real x0, Real y0,
                   Real t, Real dt, Real Vb, Real Vm, Real Wb, Real Wm, Real Cx, Real Cy, Real Wmn, Real Wmt) {
  DrawScene(Bx, By, Ax, Ay, Xm, Ym, R, OA, x0, y0, t, dt, Vb, Vm, Wb, Wm, Cx, Cy, Wmn, Wmt);
  FlipPages();
}

// Kept apart from DrawMechanism (not inlined), so that the web build can
// leave it out of its instrumentation for the waits.
[[gnu::noinline]] void DrawScene(Real Bx, Real By, Real Ax, Real Ay, Real Xm, Real Ym, Real R, Real OA, Real x0,
                                 Real y0, Real t, Real dt, Real Vb, Real Vm, Real Wb, Real Wm, Real Cx, Real Cy,
                                 Real Wmn, Real Wmt) {
  const StripText vb(Vb), wb(Wb), vm(Vm), wm(Wm), wmt(Wmt), wmn(Wmn);

  const ScenePixels px = PixelsOfScene(Bx, By, Ax, Ay, Xm, Ym, R, OA, x0, y0, Cx, Cy);
  const int16_t xO = px.xO, yO = px.yO, xA = px.xA, yA = px.yA, xB = px.xB, yB = px.yB;
  const int16_t xM = px.xM, yM = px.yM, xC = px.xC, yC = px.yC, r = px.r, a = px.a, g = px.g;

  SetFillStyle(kSolidFill, 0);
  // From the third frame on, the page still holds the frame drawn two flips earlier, so it is
  // wiped whole.
  Bar(0, 0, GetMaxX(), GetMaxY());
  DrawAxes(xO, yO);

  // Done before the ground is drawn, so the anchoring frame already uses its own B; other frames
  // reuse the stored point, and the ground stays put while the wheel moves.
  if (AnchorsGround(t, dt)) {
    scene::groundX = xB;
    scene::groundY = yB;
  }

  SetTextStyle(0, 0, 2);
  SetColor(10);
  OutTextXY(100, 5, Text("scene-title"));

  SetTextStyle(0, 0, 1);
  SetColor(7);
  SetFillStyle(kLtSlashFill, 7);
  const int16_t gx = scene::groundX, gy = scene::groundY;
  // With gx = 320, a = 40 and a reach of 50, the hatching runs from 230 to 410 and the line on its
  // top from 228 to 412.
  Bar(P(gx - a - kGroundReach), P(gy + g), P(gx + a + kGroundReach), P(gy + g + kGroundDepth));
  Line(P(gx - a - kGroundReach - 2), P(gy + g), P(gx + a + kGroundReach + 2), P(gy + g));

  SetColor(2);
  Line(xO, yO, xA, yA);
  Line(xA, yA, xB, yB);

  SetColor(12);
  // AreaOfScene repeats these letter offsets and the mark radius below, so a change here needs one
  // there.
  OutTextXY(P(xO + 8), yO, "o");
  OutTextXY(P(xA - 8), yA, "a");
  OutTextXY(P(xB + 8), yB, "b");
  OutTextXY(P(xM + 8), yM, "m");
  SetColor(13);
  OutTextXY(P(xC + 8), yC, "c");

  SetColor(12);
  Circle(xM, yM, 3);
  Circle(xO, yO, 3);
  Circle(xB, yB, 3);
  Circle(xA, yA, 3);
  SetColor(13);
  Circle(xC, yC, 3);

  SetColor(14);
  Circle(xB, yB, r);

  SetColor(2);
  OutTextXY(10, 340, Text("strip-vb"));
  OutTextXY(34, 340, vb.View());
  OutTextXY(82, 340, Text("strip-wb"));
  OutTextXY(114, 340, wb.View());
  OutTextXY(162, 340, Text("strip-vm"));
  OutTextXY(194, 340, vm.View());
  OutTextXY(242, 340, Text("strip-wm"));
  OutTextXY(274, 340, wm.View());
  OutTextXY(322, 340, Text("strip-wmt"));
  OutTextXY(362, 340, wmt.View());
  OutTextXY(402, 340, Text("strip-wmn"));
  OutTextXY(450, 340, wmn.View());

  DrawOverlay(px);  // nothing unless the settings ask for it
}

void DrawAxes(int16_t x0, int16_t y0) {
  SetColor(1);
  Line(50, y0, 589, y0);
  Line(x0, 30, x0, 299);
  SetColor(3);
  OutTextXY(585, P(y0 + 3), "x");
  OutTextXY(P(x0 - 10), 30, "y");
}

void FlipPages() {
  scene::activePage = scene::activePage != 0 ? 0 : 1;
  // Drawing moves to the page still on show before the finished one appears, so nothing may be
  // drawn between here and SetVisualPage.
  SetActivePage(scene::activePage);
  scene::visualPage = scene::visualPage != 0 ? 0 : 1;
  SetVisualPage(scene::visualPage);
}
