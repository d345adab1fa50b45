// Every per-step quantity of the kinematic model, under the labels that the
// screens and the printout use. The time march owns one instance and
// overwrites it at every step; a field a step does not compute keeps the
// value of the last step that did.
#pragma once

#include "platform/real.h"

struct KinematicState {
  // Crank and rod (ComputeLinkage).
  Real fi1;  // crank angle
  Real fi2;  // rod angle at which this state holds
  Real w1;   // angular velocity of the crank OA
  Real w2;   // angular velocity of the rod AB
  Real E2;   // angular acceleration of the rod AB
  Real Ax, Ay;  // position of A
  Real Xm, Ym;  // position of M
  Real Bx, By;  // position of B
  Real Vb;      // velocity of the slider B along the guide
  Real Vmx, Vmy;
  Real Vm;  // speed of M; negated in the animation while Vmx < 0
  Real Wb;  // acceleration of the slider B along the guide
  Real Wmx, Wmy;
  Real Wm;  // magnitude of M's acceleration; negated in the animation while Vmx < 0

  // M's path (ComputeCurvature).
  Real Wmt;  // tangential acceleration of M
  Real Wmn;  // normal acceleration of M, never negative
  Real ROm;  // radius of curvature of M's path

  // Point C (LocatePointC, ComputePointCMotion).
  Real Src;         // relative path: distance of C from A along the rod
  Real Cx, Cy;      // position of C
  Real Vrc, Wrc;    // relative velocity and acceleration along the rod
  Real Vcx1, Vcy1;  // transport velocity at C
  Real Wcx1, Wcy1;  // transport acceleration at C
  Real Wcor;        // Coriolis acceleration along the rod's left normal
  Real Vcx, Vcy, Vc;  // absolute velocity of C and its magnitude
  Real Wcx, Wcy, Wc;  // absolute acceleration of C and its magnitude
};
