// --help and --version, answered the same way by both programs.
#pragma once

#include <cstdio>
#include <string_view>

// True when `arg` is --help or --version: the usage, or the program's name
// and version, has been written on standard output, and the caller ends
// with status 0.
inline bool AnswerHelpOrVersion(std::string_view arg, const char* name, const char* version, const char* usage) {
  if (arg == "--help") {
    std::fputs(usage, stdout);
    return true;
  }
  if (arg == "--version") {
    std::printf("%s %s\n", name, version);
    return true;
  }
  return false;
}
