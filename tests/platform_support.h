// The platform as the tests drive and inspect it in-process.
#pragma once

#include <cstdint>
#include <string_view>

// Starts the headless display with the given key bytes as its input (instead
// of standard input), with a fresh screen.
void StartHeadlessForTest(std::string_view input);

// The graphics surface: a pixel of the active page (0 off the screen or with
// no surface open), a page's pixels, and its state.
int GetPixel(int x, int y);
const uint8_t* PagePixels(int page);
bool GraphOpen();
int ActivePageNumber();
int VisualPageNumber();

// The console's current text colour.
int CurrentTextColor();
