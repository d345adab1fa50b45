#include "platform/backends/backend.h"

namespace {
DisplayBackend* gBackend = nullptr;
}

DisplayBackend& Display() {
  if (gBackend == nullptr) gBackend = MakeHeadlessBackend();
  return *gBackend;
}

uint64_t DisplayClockMs() { return static_cast<uint64_t>(Display().NowMs()); }

void InstallBackend(DisplayBackend* backend) {
  delete gBackend;
  gBackend = backend;
}
