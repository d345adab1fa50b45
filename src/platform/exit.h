// The one way out of the process, and where a fault was found.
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

// Ends the process: records the exit in the trace, shuts the display down.
// `report` tells the display that the screen holds a report to be read.
[[noreturn]] void ExitProgram(int code, bool report = false);

// Registers a function that ExitProgram calls first, to finish a file that is
// still being written (at most a few; the last registered runs first). A
// hook must not end the program itself.
void AtProgramExit(void (*hook)());
