// The graphics surface's state, inside the platform layer (the surface
// itself and the tests that inspect it): its settings and its two pages.
#pragma once

#include <cstdint>

#include "platform/raster.h"

// The surface's state: its settings, and its two pages of kScreenWidth *
// kScreenHeight palette numbers, row by row.
struct GraphState {
  bool open = false;
  int result = 0;  // grOk
  int active = 0;
  int visual = 0;
  int colour = 15;
  int bkColour = 0;
  int fillPattern = kSolidFill;
  int fillColour = 15;
  int lineStyle = 0;
  int thickness = 1;
  int textSize = 1;
  int justifyH = 0;  // kLeftText
  int justifyV = 2;  // kTopText
};

extern GraphState gGraph;
extern uint8_t gGraphPages[2][kScreenWidth * kScreenHeight];
