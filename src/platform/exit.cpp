/*
 * Ends the process through a stack of hooks.
 */
#include "platform/exit.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
std::vector<void (*)(int)> gExitHooks;
}

void AtProgramExit(void (*hook)(int code)) { gExitHooks.push_back(hook); }

void ExitProgram(int code) {
  std::fflush(stdout);
  while (!gExitHooks.empty()) {
    void (*hook)(int) = gExitHooks.back();
    // Popped before the call, so a nested ExitProgram meets only the remaining hooks.
    gExitHooks.pop_back();
    hook(code);
  }
  std::fflush(stdout);
  std::_Exit(code);
}
