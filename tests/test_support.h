// Helpers for tests that run the built program or look at its files.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct ProgramRun {
  std::string input;  // bytes on standard input
  std::vector<std::pair<std::string, std::string>> env;  // added to SLIDERCRANK_VIDEO=headless
  std::string workDir = {};  // current directory of the program; a fresh temporary one when empty
};

struct ProgramResult {
  int status = -1;      // exit status, or 128 + signal
  std::string out;      // standard output
  std::string err;      // standard error
  std::string workDir;  // where it ran
};

// Runs the program (SC_PROGRAM) headless and waits for it.
ProgramResult RunSlidercrank(const ProgramRun& run);

std::string MakeTempDir();
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);
bool FileExists(const std::string& path);

// A PNG read back as RGB pixels.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3
  uint32_t At(int x, int y) const {  // 0xRRGGBB
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
  }
};
bool ReadPng(const std::string& path, Image& image);

// The ten dialog lines for a set of values, each followed by a line end,
// and the confirmation key (Enter).
std::string DialogKeys(const std::vector<std::string>& values);

// The text with every fault location (four upper-case hex digits, a colon,
// four more) replaced by SSSS:OOOO.
std::string MaskedLocations(const std::string& text);

// A trace line: "<time> <event>".
struct TraceLine {
  long time = 0;
  std::string event;
};
// The lines of a trace; a line that does not start with a time and a blank
// is left out.
std::vector<TraceLine> TraceLines(const std::string& trace);
