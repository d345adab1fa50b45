#include "platform/start.h"

#include <cstdio>

#include "platform/backends/backend.h"
#include "platform/console.h"
#include "platform/scripting/settings.h"
#include "platform/scripting/trace.h"
#include "platform/signals.h"

void StartPlatform() {
  InstallSignalHandlers();
  ReadSettings();
  DisplayBackend* backend = nullptr;
#ifdef __EMSCRIPTEN__
  backend = MakeBrowserBackend();  // a web page has no environment settings
#else
  if (gSettings.video == VideoKind::Headless) {
    backend = MakeHeadlessBackend();
  } else {
    backend = MakeWindowBackend();
    if (backend == nullptr) {
      std::fprintf(stderr,
                   "slidercrank: no window can be opened here: there is no graphics display.\n"
                   "  Run it on a desktop, or from one through `ssh -X`; or build the web edition\n"
                   "  with `make web` in the source folder, serve it with\n"
                   "  `python3 -m http.server -d build-web` and open http://localhost:8000/.\n"
                   "  SLIDERCRANK_VIDEO=headless and xvfb-run show nothing: they are for scripts\n"
                   "  that type the keys; see \"Scripted runs\" in the README\n"
                   "  (/usr/share/doc/slidercrank/README.md once installed).\n");
      backend = MakeHeadlessBackend(/*graphics=*/false);
    }
  }
#endif
  InstallBackend(backend);
  OpenTrace();
  ResetTextScreen();
}
