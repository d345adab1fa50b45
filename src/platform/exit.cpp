#include "platform/exit.h"

#include <cstdio>
#include <cstdlib>

#include "platform/backends/backend.h"
#include "platform/scripting/trace.h"

extern "C" const char __executable_start;  // start of the program image (GNU linkers)

FaultLocation LocationOfAddress(const void* address) {
  auto offset = static_cast<uintptr_t>(static_cast<const char*>(address) - &__executable_start);
  return {static_cast<uint16_t>(offset >> 16), static_cast<uint16_t>(offset)};
}

namespace {
constexpr int kMaxHooks = 4;
void (*gHooks[kMaxHooks])() = {};
int gHookCount = 0;
}  // namespace

void AtProgramExit(void (*hook)()) {
  for (int i = 0; i < gHookCount; ++i)
    if (gHooks[i] == hook) return;
  if (gHookCount < kMaxHooks) gHooks[gHookCount++] = hook;
}

void ExitProgram(int code, bool report) {
  while (gHookCount > 0) gHooks[--gHookCount]();
  TraceEvent("exit %d", code);
  CloseTrace();
  std::fflush(stdout);
  Display().Shutdown(code, report);
  std::_Exit(code);
}
