#include "platform/backends/backend.h"

namespace {
DisplayBackend* gBackend = nullptr;
}

DisplayBackend& Display() {
  if (gBackend == nullptr) gBackend = MakeHeadlessBackend();
  return *gBackend;
}

void InstallBackend(DisplayBackend* backend) {
  delete gBackend;
  gBackend = backend;
}
