// What the page asks of a run of the program besides its display: the values
// of the last confirmed set, for the link that types them again, and the
// pace and the overlay that its controls choose, its values read aloud.
// Answers are JSON.
#include <emscripten.h>

#include <cstring>
#include <string>

#include "flow/dialog.h"
#include "platform/pace.h"
#include "platform/hold.h"
#include "platform/mirror.h"
#include "platform/settings.h"
#include "web/json.h"

namespace {

std::string gAnswer;

}  // namespace

// The ten values of the last confirmed set, as typed: a JSON array of ten
// strings, [] before the first.
extern "C" EMSCRIPTEN_KEEPALIVE const char* sc_page_confirmed_values() {
  const auto& texts = ConfirmedTexts();
  gAnswer = "[";
  if (!texts[0].empty()) {
    for (const std::string& t : texts) {
      if (gAnswer.size() > 1) gAnswer += ',';
      AppendJsonString(gAnswer, t);
    }
  }
  gAnswer += ']';
  return gAnswer.c_str();
}

// The pace of the page's control or link, as SLIDERCRANK_PACE takes it
// ("refresh", "realtime" or frames per second), from the next animation on:
// {"ok":true}, or {"why":...} when the program refuses it (the pace stays).
extern "C" EMSCRIPTEN_KEEPALIVE const char* sc_page_set_pace(const char* value) {
  PaceSetting pace;
  const char* why = nullptr;
  if (ParsePace(value, pace, why)) {
    ChoosePace(pace);
    why = nullptr;
  }
  gAnswer = JsonVerdict(why);
  return gAnswer.c_str();
}

// The overlay of the page's controls or link, as SLIDERCRANK_VECTORS and
// SLIDERCRANK_PATHS take them, from the next animation on (the overlay takes
// its settings once a run): {"ok":true}, or {"why":...} when a value is
// refused (nothing changes).
extern "C" EMSCRIPTEN_KEEPALIVE const char* sc_page_set_overlay(const char* vectors, const char* paths) {
  VectorsSetting v = gSettings.vectors;
  bool p = gSettings.paths;
  const char* why = nullptr;
  if (ParseVectors(vectors, v, why) && ParsePaths(paths, p, why)) {
    gSettings.vectors = v;
    gSettings.paths = p;
    why = nullptr;
  }
  gAnswer = JsonVerdict(why);
  return gAnswer.c_str();
}

// The page's Pause, Resume and Step buttons ("pause", "resume", "step"): the
// viewer's hold on the animation, as the window's Pause and Shift+Pause ask
// for it.
extern "C" EMSCRIPTEN_KEEPALIVE void sc_page_hold(const char* request) {
  static constexpr struct {
    const char* name;
    HoldRequest request;
  } kRequests[] = {{"pause", HoldRequest::Pause}, {"resume", HoldRequest::Resume}, {"step", HoldRequest::Step}};
  for (const auto& r : kRequests)
    if (std::strcmp(request, r.name) == 0) RequestHold(r.request);
}

// The page's "Read the values": the screen's values (the value strip) are
// said at once through its text mirror.
extern "C" EMSCRIPTEN_KEEPALIVE void sc_page_read_values() { MirrorReadValues(); }
