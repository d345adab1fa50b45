// An open surface ready for the frames of an animation run: page 1 drawn,
// page 0 shown, the ground anchored where given.
#pragma once

#include <cstdint>

#include "platform_support.h"
#include "display/scene.h"
#include "platform/backends/backend.h"
#include "platform/graph.h"

inline void OpenSurfaceForFrames(int16_t groundX, int16_t groundY) {
  StartHeadlessForTest("");
  StartScene();
  scene::groundX = groundX;
  scene::groundY = groundY;
}
