#include "display/animation.h"

#include <string>

#include "display/overlay.h"
#include "display/scene.h"
#include "kinematics/time_march.h"
#include "platform/console.h"
#include "platform/graph.h"
#include "platform/pace.h"
#include "texts/texts.h"

bool RunAnimation(const MechanismParams& params) {
  const Real dt = params.dt / Real(4);

  int driver = 0, mode = 0;
  InitGraph(driver, mode, "");
  GraphResult();  // read and dropped

  scene::activePage = 1;
  scene::visualPage = 0;
  SetActivePage(1);
  scene::x0 = RoundToPixel(Real(GetMaxX()) / Real(2));
  scene::y0 = RoundToPixel(Real(GetMaxY()) / Real(2));

  const Real cx(scene::x0), cy(scene::y0);
  SetFrameStep(dt.ToDouble());  // the model time between the frames shown
  const bool overlay = OverlayOn();
  if (overlay) BeginOverlayRun(params, dt, scene::x0, scene::y0, scene::groundX, scene::groundY);
  RunTimeMarch(params, dt, MarchVariant::Animation, [&](Real t, Real step, const KinematicState& s) {
    if (overlay) SetOverlayStep(params, t, s);
    DrawMechanism(s.Bx, s.By, s.Ax, s.Ay, s.Xm, s.Ym, params.R, params.OA, cx, cy, t, step, s.Vb, s.Vm, s.Wb, s.Wm,
                  s.Cx, s.Cy, s.Wmn, s.Wmt);
  }, KeepResponsive);
  if (overlay) EndOverlayRun();

  SetColor(14);
  Beep();
  scene::activePage = scene::activePage != 0 ? 0 : 1;
  SetActivePage(scene::activePage);
  OutTextXY(20, 40, Text("print-the-results"));
  OutTextXY(20, 55, Text("on-the-printer"));
  OutTextXY(20, 70, Text("print-keys"));

  const uint8_t key = ReadKey();
  CloseGraph();
  if (key == 13) return true;
  ClrScr();
  return false;
}
