// What the display shows, as the present core showed it last: a new picture
// is told apart from it by the areas where the two may differ, so that a
// display paints those alone. For a graphics page these come from the boxes
// that the raster drew on it and on the page shown before (outside its boxes
// each is 0), and within them, while the page shown before is still as it
// was shown, from comparing the two; for the text screen, from its cells.
#pragma once

#include <cstdint>

#include "platform/backends/backend.h"
#include "platform/raster.h"
#include "platform/screen.h"

// The most areas a new picture is told apart in.
inline constexpr int kMostChangedAreas = 2 * kMaxDrawnBoxes > kTextRows ? 2 * kMaxDrawnBoxes : kTextRows;

// The graphics page (kScreenWidth x kScreenHeight palette numbers) is shown
// now: the areas where it differs from the picture shown before, written to
// `areas`, and their count (the whole picture when nothing is known).
int ShowPage(const uint8_t* page, PictureArea* areas);
// The text screen is shown now, with the underline cursor at the cursor's
// cell when `cursor`: painted into `picture` where it differs from the
// picture shown before (wholly after a graphics page or nothing known); the
// areas painted (a band of cells over the rows next to each other that
// changed) and their count.
int ShowTextScreen(const ScreenState& screen, bool cursor, uint8_t* picture, PictureArea* areas);
// The page shown has been drawn on: it no longer shows what was shown.
void ShownPageDrawnOn(const uint8_t* page);
// What the display shows is not known (a new surface, a new display): the
// next picture is shown whole.
void ForgetShownPicture();
