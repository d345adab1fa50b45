// What the web page asks of the program besides the display: the values of
// the last confirmed set, for the link that types them again, and the pace
// and the overlay that its controls choose.
#include <emscripten.h>

#include <string>

#include "flow/dialog.h"
#include "platform/pace.h"
#include "platform/hold.h"
#include "platform/settings.h"

namespace {

std::string gText;

}  // namespace

// The ten values of the last confirmed set, as typed, separated by commas;
// "" before the first. Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* sc_page_confirmed_values() {
  gText.clear();
  const auto& texts = ConfirmedTexts();
  if (texts[0].empty()) return "";
  for (const std::string& t : texts) {
    if (!gText.empty()) gText += ',';
    gText += t;
  }
  return gText.c_str();
}

// The pace of the page's control or link, as SLIDERCRANK_PACE takes it
// ("refresh", "realtime" or frames per second), from the next animation on:
// 1, or 0 when the value is malformed (the pace stays).
extern "C" EMSCRIPTEN_KEEPALIVE int sc_page_set_pace(const char* value) {
  PaceSetting pace;
  const char* why = nullptr;
  if (!ParsePace(value, pace, why)) return 0;
  ChoosePace(pace);
  return 1;
}

// The overlay of the page's controls or link, as SLIDERCRANK_VECTORS and
// SLIDERCRANK_PATHS take them, from the next animation on (the overlay takes
// its settings once a run): 1, or 0 when a value is malformed (nothing
// changes).
extern "C" EMSCRIPTEN_KEEPALIVE int sc_page_set_overlay(const char* vectors, const char* paths) {
  VectorsSetting v = gSettings.vectors;
  bool p = gSettings.paths;
  const char* why = nullptr;
  if (!ParseVectors(vectors, v, why) || !ParsePaths(paths, p, why)) return 0;
  gSettings.vectors = v;
  gSettings.paths = p;
  return 1;
}

// The page's Pause (1), Resume (2) and Step (4) buttons: the viewer's hold on
// the animation, as the window's Pause and Shift+Pause ask for it.
extern "C" EMSCRIPTEN_KEEPALIVE void sc_page_hold(int request) {
  if (request >= 1 && request <= 4) RequestHold(static_cast<HoldRequest>(request));
}
