// Start-up of the platform in the web page: a page has no environment
// settings, and its display is the page's canvas.
#include "platform/start.h"

#include "platform/backends/backend.h"
#include "platform/present.h"
#include "platform/screen.h"
#include "platform/text_out.h"

void StartPlatform() {
  InstallBackend(MakeBrowserBackend());
  StartPresent();
  ResetTextScreen();
}
