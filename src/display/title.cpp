/*
 * Shows the title screen: coloured pixels scattered in bursts, then a frame, an elliptical ring
 * and centred texts, until Enter is pressed. ShowTitleScreen seeds the generator first, and
 * ScatterPixels draws from it through Random. They share one state, which must stay nonzero.
 */
#include "display/title.h"

#include <cstdint>
#include <string>

#include "platform/console.h"
#include "platform/graph.h"
#include "texts/texts.h"

namespace {

// A small generator of its own (xorshift64*), seeded from the clock.
uint64_t gRandomState = 1;

// Uniform in 0 .. n - 1 (n >= 1).
int Random(int n) {
  // These shift steps map only zero to zero, so a nonzero state never gets stuck.
  gRandomState ^= gRandomState >> 12;
  gRandomState ^= gRandomState << 25;
  gRandomState ^= gRandomState >> 27;
  const uint32_t bits = static_cast<uint32_t>((gRandomState * 0x2545F4914F6CDD1Dull) >> 32);
  // Scales instead of taking a remainder: bits = 0x80000000 with n = 16 gives 8, and the result
  // stays below n.
  return static_cast<int>((uint64_t{bits} * static_cast<uint32_t>(n)) >> 32);
}

}  // namespace

void SeedTitleRandom(uint64_t seed) {
  // Spread the seed over the state (splitmix64); the state must not be 0.
  uint64_t z = seed + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  gRandomState = z != 0 ? z : 1;
}

void ScatterPixels(int count, int maxX, int maxY, int colours) {
  for (int i = 0; i < count; ++i) {
    // Separate statements fix the order of the draws; as call arguments their order would be
    // unspecified.
    const int x = Random(maxX);
    const int y = Random(maxY);
    const int c = Random(colours);
    PutPixel(x, y, c);
  }
}

void ShowTitleScreen() {
  const int16_t maxX = static_cast<int16_t>(GetMaxX()), maxY = static_cast<int16_t>(GetMaxY());
  const int16_t cx = maxX / 2, cy = maxY / 2;
  const int16_t qx = maxX / 4, qy = maxY / 4;
  PaletteType palette;
  GetPalette(palette);
  const int n = palette.size;

  SeedTitleRandom(RandomSeed());

  SetBkColor(0);
  SetColor(15);
  SetLineStyle(0, 0, 1);
  SetFillStyle(kSolidFill, 1);

  for (int pass = 0; pass < 20; ++pass) {
    Delay(90);
    ScatterPixels(50, maxX, maxY, n);
    Delay(50);
    ScatterPixels(50, maxX, maxY, n);
  }

  Rectangle(0, 0, maxX, maxY);
  Rectangle(6, 5, maxX - 6, maxY - 5);
  // The fill starts between the two rectangles and stops at colour 15, so both must already be
  // drawn in that colour.
  FloodFill(1, 1, 15);

  Ellipse(cx, cy, 0, 360, qx + 50, qy - 10);
  Ellipse(cx, cy, 0, 360, qx + 30, qy - 13);
  // The start must lie inside the ring: with qx = 159 the ellipses reach 189 and 209 from the
  // centre, and the start is 194 away.
  FloodFill(cx - qx - 35, cy, 15);

  FillEllipse(cx, cy, qx, qy - 20);

  SetTextJustify(kCenterText, kCenterText);
  SetColor(9);
  SetTextStyle(0, 0, 4);
  OutTextXY(cx, cy - 135, Text("title-name"));
  OutTextXY(cx, cy - 98, Text("title-motto"));
  SetColor(15);
  SetTextStyle(0, 0, 2);
  OutTextXY(cx, cy - 45, Text("title-product"));
  SetTextStyle(0, 0, 1);
  OutTextXY(cx, cy - 23, Text("title-program"));
  OutTextXY(cx, cy - 13, Text("title-computing"));
  OutTextXY(cx, cy - 3, Text("title-mechanism"));
  OutTextXY(cx, cy + 15, Text("title-maker"));
  OutTextXY(cx, cy + 25, Text("title-group"));
  OutTextXY(cx, cy + 35, Text("title-name"));
  OutTextXY(cx, cy + 45, Text("title-author"));
  OutTextXY(cx, cy + 55, Text("title-year"));

  WaitForEnter();
}
