// The title screen: scattered pixels, a blue frame, ring and ellipse, and the
// title lines, shown until Enter is pressed.
#pragma once

#include <cstdint>

// Draws on the page on screen of an open surface and waits for a typed line.
void ShowTitleScreen();

// The scattered pixels: the title's own random generator, seeded by
// ShowTitleScreen from the console's RandomSeed(), and count random pixels, each PutPixel(x, y, c)
// with x in 0 .. maxX - 1, then y in 0 .. maxY - 1, then c in
// 0 .. colours - 1, drawn in that order.
void SeedTitleRandom(uint64_t seed);
void ScatterPixels(int count, int maxX, int maxY, int colours);
