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
                   "slidercrank: no window can be opened here; set SLIDERCRANK_VIDEO=headless "
                   "to run without a display\n");
      backend = MakeHeadlessBackend(/*graphics=*/false);
    }
  }
#endif
  InstallBackend(backend);
  OpenTrace();
  ResetTextScreen();
}
