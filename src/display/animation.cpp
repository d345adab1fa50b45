/*
 * Marches the mechanism through its run, handing each state first to the overlay, when that is on,
 * and then to the scene, and ends by waiting for the one key that decides the result.
 */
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

  StartScene();
  SetFrameStep(dt.ToDouble());  // the model time between the frames shown
  const bool overlay = OverlayOn();
  if (overlay) BeginOverlayRun(params, dt);
  RunTimeMarch(params, dt, MarchVariant::Animation, [&](Real t, Real step, const KinematicState& s) {
    // Must come before DrawStep: the overlay keeps only a pointer to s, and drawing this frame's
    // overlay uses it up.
    if (overlay) SetOverlayStep(params, t, s);
    DrawStep(params, t, step, s);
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
