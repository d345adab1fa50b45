// What the web page asks of the program besides the display: the values of
// the last confirmed set, for the link that types them again.
#include <emscripten.h>

#include <string>

#include "flow/dialog.h"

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
