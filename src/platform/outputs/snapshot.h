// Pictures of the screen for scripted use: snapshots at every key read and
// line read (SLIDERCRANK_SNAPSHOTS) and every newly shown graphics page
// (SLIDERCRANK_FRAMES).
#pragma once

#include <cstdint>
#include <string>

// Snapshots and frames that cannot be written end the process (status 2,
// a message naming the file).
void TakeSnapshot();
void RecordFrame();

// Writes 640x350 palette numbers as a PNG in the standard palette: 0, or the
// error number of the write that failed.
int WritePng(const std::string& path, const uint8_t* pixels, int width, int height);
