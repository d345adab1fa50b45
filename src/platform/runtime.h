// Process-wide runtime: start-up of the platform, the fault report and the
// one way out of the process.
#pragma once

#include <cstdint>

// Where a fault was found: a fixed identification of the failing statement or
// operation, shown as "SSSS:OOOO" (segment and offset in the program image).
struct FaultLocation {
  uint16_t segment = 0;
  uint16_t offset = 0;
};

// The location of a code address within the program image.
FaultLocation LocationOfAddress(const void* address);

// The call site of the current (non-inlined) function.
#define CALLER_LOCATION() LocationOfAddress(__builtin_return_address(0))

// Writes "Runtime error NNN at SSSS:OOOO." and a line end on the console and
// the standard output, then ends the process with the code as its status.
[[noreturn]] void FatalRuntimeError(int code, FaultLocation where);

// Reads the settings, starts the display and the console. Called once, first.
// A malformed setting ends the process with status 2 before anything else.
void StartPlatform();

// Ends the process: records the exit in the trace, shuts the display down.
[[noreturn]] void ExitProgram(int code);
