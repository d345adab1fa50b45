// The fault report and where a fault was found. This unit belongs to the
// real type's library, at the bottom of the program: the real type, the
// console and the printer end the program here. The report's line is handed
// to an end that the platform puts in place (platform/end_report.h), so that
// it also shows on the screen; without it the line goes to the standard
// output alone.
#pragma once

#include <cstdint>
#include <string_view>

// Where a fault was found: a fixed identification of the failing statement or
// operation, shown as "SSSS:OOOO" (segment and offset in the program image).
struct FaultLocation {
  uint16_t segment = 0;
  uint16_t offset = 0;
};

// The location of a code address within the program image.
FaultLocation LocationOfAddress(const void* address);

// A function that reports its faults as found at its caller takes a defaulted
// FaultSite parameter and must not be inlined ([[gnu::noinline]]): native
// code finds the site from its return address, so a wrapper around such a
// function (or inlining it) would move every report to one place. The site
// parameter is then empty. WebAssembly code has no addresses: there the site
// is the caller's file name and line, hashed into the same form.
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

// The file name and line in one 64-bit number (the name's address, the line
// above it), which the WebAssembly calling convention passes as a value: a
// struct of two fields would go through memory, and every function that
// passes one would set up a stack frame for it. Hashed only when a fault is
// reported.
struct FaultSite {
  uint64_t at;
  FaultSite(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE())  // NOLINT
      : at(uint64_t{line} << 32 | reinterpret_cast<uintptr_t>(file)) {}
  FaultLocation Location() const {
    return LocationOfSite(reinterpret_cast<const char*>(static_cast<uintptr_t>(at)), static_cast<unsigned>(at >> 32));
  }
};
#define CALLER_LOCATION(site) ((site).Location())
#else
struct FaultSite {};
// The call site of the current (non-inlined) function.
#define CALLER_LOCATION(site) LocationOfAddress(__builtin_return_address(0))
#endif

// Writes "Runtime error NNN at SSSS:OOOO." and a line end through the report
// end, then ends the process with the code as its status; inside RunTrapped
// it ends only the trapped work.
[[noreturn]] void FatalRuntimeError(int code, FaultLocation where);

// Runs work(arg) so that a runtime error inside it ends the work, not the
// program: false when one did, and nothing was reported. For computations
// made ahead of time or beside the program's own (the overlay looking over an
// animation run before its first frame), whose faults the run itself meets
// later or never. The work must own nothing that needs destroying (it is
// left by a long jump) and must not wait (a page's wait cannot unwind
// through the trap). Traps nest.
bool RunTrapped(void (*work)(void*), void* arg);

template <class Work>
bool Trapped(Work&& work) {
  return RunTrapped([](void* w) { (*static_cast<Work*>(w))(); }, &work);
}

// The end of the program with a report line (with its line end): it shows
// the line and ends the process with `code`. Until one is set, the line goes
// to the standard output and the process ends at once.
using ReportEnd = void (*)(std::string_view line, int code);
void SetReportEnd(ReportEnd end);
