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

// The call site of a function that reports its faults as found at its caller
// takes a defaulted FaultSite parameter. Native code finds the site from its
// return address and the site parameter is empty. WebAssembly code has no
// addresses: there the site is fixed at compile time from the caller's file
// name and line, hashed into the same form.
#ifdef __EMSCRIPTEN__
constexpr FaultLocation LocationOfSite(const char* file, unsigned line) {
  const char* name = file;
  for (const char* p = file; *p != 0; ++p)
    if (*p == '/') name = p + 1;
  uint32_t h = 2166136261u;  // FNV-1a over the file name and the line
  for (const char* p = name; *p != 0; ++p) h = (h ^ static_cast<uint8_t>(*p)) * 16777619u;
  for (int i = 0; i < 4; ++i, line >>= 8) h = (h ^ (line & 0xFF)) * 16777619u;
  return {static_cast<uint16_t>(h >> 16), static_cast<uint16_t>(h)};
}

struct FaultSite {
  FaultLocation location;
  constexpr FaultSite(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE())  // NOLINT
      : location(LocationOfSite(file, line)) {}
};
#define CALLER_LOCATION(site) ((site).location)
#else
struct FaultSite {};
// The call site of the current (non-inlined) function.
#define CALLER_LOCATION(site) LocationOfAddress(__builtin_return_address(0))
#endif

// Work to be done on the way out (closing the trace, restoring a terminal):
// ExitProgram runs each hook once, the last registered first, before the
// display shuts down. `code` is the exit status.
void AtProgramExit(void (*hook)(int code));

// Ends the process: runs the exit hooks, shuts the display down. `report`
// tells the display that the screen holds a report to be read. A hook may
// call ExitProgram again (an output that failed): the remaining hooks run and
// the process ends with the new code.
[[noreturn]] void ExitProgram(int code, bool report = false);
