/*
 * Owns the one display backend and carries the process from start-up to its end. StartPlatform
 * reads the settings first because they choose the backend, and a fatal error writes its report
 * before it leaves through ExitProgram.
 */
#include "platform/runtime.h"

#include <cstdio>
#include <cstdlib>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/settings.h"
#include "platform/trace.h"

extern "C" const char __executable_start;  // start of the program image (GNU linkers)

namespace {
DisplayBackend* gBackend = nullptr;
}

DisplayBackend& Display() {
  // Made on first use, so ExitProgram has a display to shut down even before StartPlatform
  // installs one.
  if (gBackend == nullptr) gBackend = MakeHeadlessBackend();
  return *gBackend;
}

void InstallBackend(DisplayBackend* backend) {
  // Takes ownership; the pointer must not be the backend already installed, which is deleted here.
  delete gBackend;
  gBackend = backend;
}

FaultLocation LocationOfAddress(const void* address) {
  // An offset of 0x12345 becomes 0001:2345.
  auto offset = static_cast<uintptr_t>(static_cast<const char*>(address) - &__executable_start);
  return {static_cast<uint16_t>(offset >> 16), static_cast<uint16_t>(offset)};
}

void FatalRuntimeError(int code, FaultLocation where) {
  char line[64];
  std::snprintf(line, sizeof line, "Runtime error %03d at %04X:%04X.\r\n", code, where.segment, where.offset);
  WriteReport(line);
  ExitProgram(code);
}

void StartPlatform() {
  ReadSettings();
  DisplayBackend* backend = nullptr;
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
  InstallBackend(backend);
  OpenTrace();
  ResetTextScreen();
}

void ExitProgram(int code) {
  TraceEvent("exit %d", code);
  CloseTrace();
  std::fflush(stdout);
  Display().Shutdown();
  // Runs no exit handlers or static destructors and need not flush stdio, hence the fflush above.
  std::_Exit(code);
}
