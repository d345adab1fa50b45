// Start-up of the platform on the desktop: the settings, then the display
// they ask for.
#include "platform/start.h"

#include <cstdio>

#include "platform/backends/backend.h"
#include "platform/outputs/trace.h"
#include "platform/present.h"
#include "platform/screen.h"
#include "platform/text_out.h"
#include "platform/settings.h"

namespace {

DisplayBackend* ChosenBackend() {
  if (gSettings.video == VideoKind::Headless) return MakeHeadlessBackend();
  if (DisplayBackend* window = MakeWindowBackend()) return window;
  std::fprintf(stderr,
               "slidercrank: no window can be opened here; set SLIDERCRANK_VIDEO=headless "
               "to run without a display\n");
  return MakeHeadlessBackend(/*graphics=*/false);
}

}  // namespace

void StartPlatform() {
  ReadSettings();
  InstallBackend(ChosenBackend());
  StartPresent();
  OpenTrace();
  ResetTextScreen();
}
