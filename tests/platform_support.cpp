/*
 * Starts the headless display for a test and lets the test read the platform's global graphics and
 * text state as it stands at each call.
 */
#include "platform_support.h"

#include <string>

#include "platform/backends/backend.h"
#include "platform/graph_state.h"
#include "platform/present.h"
#include "platform/screen.h"

void StartHeadlessForTest(std::string_view input) {
  InstallBackend(MakeHeadlessBackend(true, std::string(input)));
  // The screen state is global, so it is reset here before the display starts.
  gScreen = ScreenState{};
  StartPresent();
}

int GetPixel(int x, int y) {
  if (!gGraph.open || x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return 0;
  return gGraphPages[gGraph.active][y * kScreenWidth + x];
}

// Only the lowest bit counts: page 2 reads page 0.
const uint8_t* PagePixels(int page) { return gGraphPages[page & 1]; }
bool GraphOpen() { return gGraph.open; }
int ActivePageNumber() { return gGraph.active; }
int VisualPageNumber() { return gGraph.visual; }
int CurrentTextColor() { return gScreen.textColour; }
