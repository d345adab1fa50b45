#include "platform/exit.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/backends/backend.h"

extern "C" const char __executable_start;  // start of the program image (GNU linkers)

namespace {
std::vector<void (*)(int)> gExitHooks;
}

FaultLocation LocationOfAddress(const void* address) {
  auto offset = static_cast<uintptr_t>(static_cast<const char*>(address) - &__executable_start);
  return {static_cast<uint16_t>(offset >> 16), static_cast<uint16_t>(offset)};
}

void AtProgramExit(void (*hook)(int code)) { gExitHooks.push_back(hook); }

void ExitProgram(int code, bool report) {
  while (!gExitHooks.empty()) {
    void (*hook)(int) = gExitHooks.back();
    gExitHooks.pop_back();
    hook(code);
  }
  std::fflush(stdout);
  Display().Shutdown(code, report);
  std::_Exit(code);
}
