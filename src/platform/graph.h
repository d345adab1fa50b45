// The graphics surface: two 640x350 pages of 16 colours with the classic
// BGI-style drawing operations. Drawing goes to the active page; the visual
// page is what the display shows.
#pragma once

#include <cstdint>
#include <string_view>

inline constexpr int grOk = 0;
inline constexpr int grNoInitGraph = -1;
inline constexpr int grNotDetected = -2;

struct PaletteType {
  uint8_t size = 0;
  int8_t colors[16] = {};
};

// driver 0 detects the hardware; on return driver and mode name what opened.
void InitGraph(int& driver, int& mode, std::string_view path);
void CloseGraph();
int GraphResult();  // the outcome of the last opening; reading it clears it

int GetMaxX();
int GetMaxY();
void GetAspectRatio(uint16_t& xasp, uint16_t& yasp);
void GetPalette(PaletteType& palette);

void SetActivePage(int page);
void SetVisualPage(int page);
void SetColor(int colour);
void SetBkColor(int colour);
void SetLineStyle(int style, unsigned pattern, int thickness);
void SetFillStyle(int pattern, int colour);  // 1 solid, 3 thin lines rising right
void SetTextStyle(int font, int direction, int size);
void SetTextJustify(int horizontal, int vertical);  // 0 left/top, 1 centre

void OutTextXY(int x, int y, std::string_view text);  // code page 866
void Line(int x1, int y1, int x2, int y2);
void Rectangle(int x1, int y1, int x2, int y2);
void Bar(int x1, int y1, int x2, int y2);
void Circle(int x, int y, int radius);
void Ellipse(int x, int y, int startAngle, int endAngle, int rx, int ry);
void FillEllipse(int x, int y, int rx, int ry);
void FloodFill(int x, int y, int border);
void PutPixel(int x, int y, int colour);
int GetPixel(int x, int y);  // of the active page

// For the display and tests: a page's pixels (kScreenWidth * kScreenHeight).
const uint8_t* PagePixels(int page);
bool GraphOpen();
