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

// Headless is tested first, so such a run never tries to open a window. A null from
// MakeWindowBackend means that no window could be set up.
DisplayBackend* ChosenBackend() {
  if (gSettings.video == VideoKind::Headless) return MakeHeadlessBackend();
  if (DisplayBackend* window = MakeWindowBackend()) return window;
  std::fprintf(stderr,
               "slidercrank: no window can be opened here: there is no graphics display.\n"
               "  Run it on a desktop, or from one through `ssh -X`; or build the web edition\n"
               "  with `make web` in the source folder, serve it with\n"
               "  `python3 -m http.server -d build-web` and open http://localhost:8000/.\n"
               "  SLIDERCRANK_VIDEO=headless and xvfb-run show nothing: they are for scripts\n"
               "  that type the keys; see \"Scripted runs\" in the README\n"
               "  (/usr/share/doc/slidercrank/README.md once installed).\n");
  // Start-up goes on after the message, with a backend made without graphics.
  return MakeHeadlessBackend(/*graphics=*/false);
}

}  // namespace

// ReadSettings must come before ChosenBackend, which reads gSettings.video. ResetTextScreen comes
// last because it ends in ScreenChanged, after the backend is installed and StartPresent has run.
void StartPlatform() {
  ReadSettings();
  InstallBackend(ChosenBackend());
  StartPresent();
  OpenTrace();
  ResetTextScreen();
}
