// The picture of the window: the palette numbers of the screen as true-colour
// pixels in the standard palette, presented at the 4:3 shape of the PC
// screen, sharp and letterboxed, on the window's own framebuffer (no 3D
// driver: that alone would take several times the memory of the program).
#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/backends/backend.h"
#include "platform/screen.h"

// The largest 4:3 rectangle in the middle of an output of w x h pixels.
SDL_Rect PictureRect(int w, int h);

// The standard palette as 0xAARRGGBB.
constexpr std::array<uint32_t, 16> MakeArgbPalette() {
  std::array<uint32_t, 16> argb{};
  for (std::size_t i = 0; i < argb.size(); ++i)
    argb[i] = 0xFF000000u | (uint32_t{kPaletteRgb[i].r} << 16) | (uint32_t{kPaletteRgb[i].g} << 8) | kPaletteRgb[i].b;
  return argb;
}
inline constexpr std::array<uint32_t, 16> kArgb = MakeArgbPalette();

// Fills an output of w x h pixels of 0xAARRGGBB (`pitch` pixels a row): the
// picture of kScreenWidth x kScreenHeight palette numbers scaled into
// PictureRect, and black around it. Where the picture is enlarged (or kept)
// along an axis, each output pixel takes the picture pixel under its centre,
// for a sharp picture; where it is shrunk, the brightest of the picture
// pixels it covers, so that one-pixel lines and the strokes of letters
// survive. With `changed` given, only the output pixels that show a part of
// it are written (and the bars are left as they are).
void ScalePicture(const uint8_t* picture, uint32_t* out, int pitch, int w, int h);
void ScalePicture(const uint8_t* picture, uint32_t* out, int pitch, int w, int h, PictureArea changed);

// The size of the first window: `scale` times 640 x 480 when scale > 0;
// else the largest whole multiple of 640 x 480 that fits a usable desktop
// area of usableW x usableH, and at least 640 x 480.
struct WindowSize {
  int w, h;
};
WindowSize FirstWindowSize(int usableW, int usableH, int scale);

// Gives the window the program's icon (made at build time).
void SetWindowIcon(SDL_Window* window);

struct WindowParts {
  SDL_Window* window = nullptr;
  SDL_Surface* staging = nullptr;     // for a framebuffer of another pixel format
  // The framebuffer painted last, and its size: a change of either is
  // painted whole.
  SDL_Surface* shownFrame = nullptr;
  int shownW = 0, shownH = 0;
};

// Makes a hidden, resizable window of the given size (full screen on the
// desktop when `fullscreen`), at the display's own pixel density. False,
// with nothing left over, when that fails. Needs SDL's video started.
bool CreateWindowParts(const char* title, int width, int height, WindowParts& parts, bool fullscreen = false);
void DestroyWindowParts(WindowParts& parts);

// Scales the picture into the window's framebuffer and shows it: only the
// `changed` areas (outside them it is the picture shown before), unless the
// framebuffer is new (a change of size) or was lost.
void PresentPicture(WindowParts& parts, const uint8_t* picture, std::span<const PictureArea> changed,
                    bool lost = false);
