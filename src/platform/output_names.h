// The names of the files that the output folders get (SLIDERCRANK_SNAPSHOTS,
// SLIDERCRANK_FRAMES, SLIDERCRANK_GIF), and the printer's file by default.
#pragma once

#include <array>
#include <string>
#include <string_view>

// The printer channel's file when SLIDERCRANK_PRINTER is not given, in the
// current directory.
inline constexpr const char* kDefaultPrinterFile = "LPT1.PRN";

// A prefix, a number counting from 1 with at least `digits` digits (more
// once it outgrows them), and one of the endings.
struct NumberedNames {
  std::string_view prefix;
  int digits;
  std::array<std::string_view, 3> ends;  // unused ones empty
};

inline constexpr NumberedNames kSnapshotNames{"", 4, {".png", ".txt", ".attr"}};
inline constexpr NumberedNames kFrameNames{"frame-", 5, {".png"}};
inline constexpr NumberedNames kGifNames{"animation-", 3, {".gif"}};

// The name of file n with the ending `end`: "frame-00003.png".
std::string NumberedName(const NumberedNames& names, unsigned n, std::string_view end);

// True when `name` is one that the folder's files may get.
bool IsNumberedName(const NumberedNames& names, std::string_view name);

// The names as help shows them: "animation-NNN.gif".
std::string NumberedNamePattern(const NumberedNames& names);
