// Pictures of the screen for scripted use: snapshots at every key read and
// line read (SLIDERCRANK_SNAPSHOTS) and every newly shown graphics page
// (SLIDERCRANK_FRAMES).
#pragma once

#include <cstdint>
#include <string>

void TakeSnapshot();
void RecordFrame();

// Writes 640x350 palette numbers as an RGB PNG in the standard palette.
bool WritePng(const std::string& path, const uint8_t* pixels, int width, int height);
