/*
 * Keeps the drawing settings and two pages of pixels, and leaves the pixel work to the Raster
 * functions. A typical drawing call checks that the surface is open, passes Page() and the stored
 * settings to a Raster function, then calls Drawn to report a visible change. InitGraph must come
 * before drawing, while the setters only store values and work at any time. Opening, closing and
 * page changes also update gScreen and the text mirror, which have to agree with gGraph about what
 * is on screen.
 */
#include "platform/graph.h"

#include <algorithm>
#include <cstring>

#include "platform/end_report.h"
#include "platform/graph_state.h"
#include "platform/mirror.h"
#include "platform/outputs/trace.h"
#include "platform/present.h"
#include "platform/raster.h"
#include "platform/screen.h"
#include "platform/text_out.h"

GraphState gGraph;
uint8_t gGraphPages[2][kScreenWidth * kScreenHeight];

namespace {

constexpr int kW = kScreenWidth;
constexpr int kH = kScreenHeight;

// The kept layer under the pages, and whether drawing goes onto it.
uint8_t gKeptLayer[kScreenWidth * kScreenHeight];
bool gKept = false;
bool gKeptDrawing = false;

// Picks the target at each call, so one switch of gKeptDrawing redirects the drawing operations
// without changing the active page.
uint8_t* Page() { return gKeptDrawing ? gKeptLayer : gGraphPages[gGraph.active]; }

FillStyle Fill() { return {gGraph.fillPattern, static_cast<uint8_t>(gGraph.fillColour)}; }

// Drawing with no surface open ends the program.
void NeedSurface() {
  if (gGraph.open) return;
  EndWithReport("BGI Error: Graphics not initialized (use InitGraph)\r\n", 1);
}

// A drawing operation is done: what is shown changed when it drew on the
// visual page.
void Drawn() {
  // Drawing on the hidden page reports nothing; it becomes visible through SetVisualPage. Drawing
  // on the kept layer is also silent here.
  if (!gKeptDrawing && gGraph.active == gGraph.visual) ScreenChanged();
}

// Wraps to 16 bits, so a radius of -1 becomes 65535.
int Radius(int r) { return static_cast<uint16_t>(r); }

// x1..x2 by y1..y2 in either order, clipped to the screen.
PixelBox BoxOf(int x1, int y1, int x2, int y2) {
  // Both ends are inclusive, hence the + 1 in the sizes: x from 700 to 600 gives left 600, right
  // 639 and a width of 40. A box wholly off the screen crosses its limits and comes back as the
  // default PixelBox.
  const int left = std::max(std::min(x1, x2), 0), right = std::min(std::max(x1, x2), kW - 1);
  const int top = std::max(std::min(y1, y2), 0), bottom = std::min(std::max(y1, y2), kH - 1);
  return left > right || top > bottom ? PixelBox{} : PixelBox{left, top, right - left + 1, bottom - top + 1};
}

void TextOrigin(int x, int y, std::string_view text, int& left, int& top) {
  const int w = TextWidth(text);
  const int h = TextHeight(text);
  // Right-justified text has its last pixel column on x: three characters at size 2 are 48 wide,
  // so x = 100 gives left = 53. Values other than centre and right leave x as the left edge; the
  // vertical case works the same way with bottom.
  left = gGraph.justifyH == kCenterText ? x - w / 2 : gGraph.justifyH == kRightText ? x - w + 1 : x;
  top = gGraph.justifyV == kCenterText ? y - h / 2 : gGraph.justifyV == kBottomText ? y - h + 1 : y;
}

}  // namespace

void InitGraph(int& driver, int& mode, std::string_view /*path*/) {
  if (!GraphicsAvailable()) {
    // Only the result changes in gGraph, and mode is left as the caller had it. GraphResult then
    // returns grNotDetected once.
    gGraph.result = grNotDetected;
    driver = grNotDetected;
    TraceEvent("graph fail");
    return;
  }
  // Opening again discards all earlier settings, and the default state also sets the result to
  // grOk. The old kept layer is detached before the pages are blanked and tracked anew.
  gGraph = GraphState{};
  CloseKeptLayer();
  std::memset(gGraphPages, 0, sizeof gGraphPages);
  for (uint8_t* page : gGraphPages) RasterTrackPage(page);
  gGraph.open = true;
  driver = kGraphDriver;
  mode = kGraphMode;
  gScreen.graphics = true;
  gScreen.visualPage = gGraphPages[0];
  TraceEvent("graph open");
  MirrorSurface(true);
  SurfaceOpened();
}

void OpenKeptLayer() {
  std::memset(gKeptLayer, 0, sizeof gKeptLayer);
  RasterSetLayer(gKeptLayer);
  gKept = true;
}

void PutKeptPixel(int x, int y, int colour) {
  NeedSurface();
  if (gKept) RasterLayerPixel(gKeptLayer, x, y, static_cast<uint8_t>(colour & 15));
  ScreenChanged();  // the page on screen has it too
}

void BeginKeptDrawing() {
  NeedSurface();
  // With no layer open this stays false, so drawing goes to the active page and EndKeptDrawing
  // returns at once.
  gKeptDrawing = gKept;
}

void EndKeptDrawing(int x1, int y1, int x2, int y2) {
  if (!gKeptDrawing) return;
  gKeptDrawing = false;
  // The layer lies under both pages, so the box is marked on each, whichever is active.
  for (const uint8_t* page : gGraphPages) RasterDrawnOn(page, BoxOf(x1, y1, x2, y2));
}

int GetKeptPixel(int x, int y) {
  if (!gKept || x < 0 || x >= kW || y < 0 || y >= kH) return 0;
  return gKeptLayer[y * kW + x];
}

void CloseKeptLayer() {
  gKeptDrawing = false;
  if (gKept) RasterSetLayer(nullptr);
  gKept = false;
}

void CloseGraph() {
  // Done before the open test, so a layer opened without a surface is dropped as well.
  CloseKeptLayer();
  if (!gGraph.open) return;
  gGraph.open = false;
  TraceEvent("graph close");
  MirrorSurface(false);
  SurfaceClosed();
  gScreen.visualPage = nullptr;
  ResetTextScreen();  // text mode again: blank, cursor home, shown
}

int GraphResult() {
  const int r = gGraph.result;
  gGraph.result = grOk;
  return r;
}

int GetMaxX() { return kW - 1; }
int GetMaxY() { return kH - 1; }

void GetAspectRatio(uint16_t& xasp, uint16_t& yasp) {
  xasp = kAspectX;
  yasp = kAspectY;
}

void GetPalette(PaletteType& palette) {
  // The default 16 palette registers of the 640x350 mode.
  static constexpr int8_t kDefault[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  palette.size = 16;
  std::copy(std::begin(kDefault), std::end(kDefault), palette.colors);
}

void SetActivePage(int page) {
  NeedSurface();
  // Other numbers are ignored, which keeps the index within the two pages.
  if (page == 0 || page == 1) gGraph.active = page;
}

void SetVisualPage(int page) {
  NeedSurface();
  if (page != 0 && page != 1) return;
  gGraph.visual = page;
  gScreen.visualPage = gGraphPages[page];
  TraceEvent("show %d", page);
  MirrorPageShown();
  // A true result means a break was asked for: the program ends here with status 255 and does not
  // return to the caller.
  if (PageShown()) BreakProgram();
}

// The low four bits count, so 17 selects colour 1.
void SetColor(int colour) { gGraph.colour = colour & 15; }
void SetBkColor(int colour) { gGraph.bkColour = colour & 15; }

void SetLineStyle(int style, unsigned /*pattern*/, int thickness) {
  gGraph.lineStyle = style;
  gGraph.thickness = thickness;
}

void SetFillStyle(int pattern, int colour) {
  gGraph.fillPattern = pattern;
  gGraph.fillColour = colour & 15;
}

// A size of 0 or less becomes 1, so text widths and heights never fall to zero through the size.
void SetTextStyle(int /*font*/, int /*direction*/, int size) { gGraph.textSize = std::clamp(size, 1, 10); }

void SetTextJustify(int horizontal, int vertical) {
  gGraph.justifyH = horizontal;
  gGraph.justifyV = vertical;
}

int TextWidth(std::string_view text) { return static_cast<int>(text.size()) * 8 * gGraph.textSize; }
int TextHeight(std::string_view /*text*/) { return 8 * gGraph.textSize; }

void OutTextXY(int x, int y, std::string_view text) {
  NeedSurface();
  int left, top;
  TextOrigin(x, y, text, left, top);
  RasterText(Page(), left, top, text, gGraph.textSize, static_cast<uint8_t>(gGraph.colour));
  // Gets the resolved top-left corner, not the caller's x and y, so the mirror can order texts
  // however they were justified.
  MirrorText(gGraph.active, left, top, gGraph.textSize, text);
  Drawn();
}

void Line(int x1, int y1, int x2, int y2) {
  NeedSurface();
  RasterLine(Page(), x1, y1, x2, y2, static_cast<uint8_t>(gGraph.colour));
  Drawn();
}

void Rectangle(int x1, int y1, int x2, int y2) {
  NeedSurface();
  const uint8_t c = static_cast<uint8_t>(gGraph.colour);
  RasterLine(Page(), x1, y1, x2, y1, c);
  RasterLine(Page(), x1, y2, x2, y2, c);
  RasterLine(Page(), x1, y1, x1, y2, c);
  RasterLine(Page(), x2, y1, x2, y2, c);
  Drawn();
}

void Bar(int x1, int y1, int x2, int y2) {
  NeedSurface();
  RasterBar(Page(), x1, y1, x2, y2, Fill());
  // Holds only when the bar covers the whole screen, corners in either order; a smaller bar leaves
  // the mirrored texts recorded.
  if (std::min(x1, x2) <= 0 && std::min(y1, y2) <= 0 && std::max(x1, x2) >= kW - 1 && std::max(y1, y2) >= kH - 1)
    MirrorPageCleared(gGraph.active);  // its texts are covered
  Drawn();
}

void Circle(int x, int y, int radius) {
  NeedSurface();
  const int rx = Radius(radius);
  // Multiplies before dividing to keep the precision: radius 100 gives 875000 / 12000 = 72. The
  // largest radius, 65535, still fits the 32-bit product.
  const int ry = static_cast<int>(uint32_t(rx) * kAspectX / kAspectY);
  RasterEllipseOutline(Page(), x, y, rx, ry, static_cast<uint8_t>(gGraph.colour));
  Drawn();
}

void Ellipse(int x, int y, int startAngle, int endAngle, int rx, int ry) {
  NeedSurface();
  RasterEllipseOutline(Page(), x, y, Radius(rx), Radius(ry), static_cast<uint8_t>(gGraph.colour), startAngle, endAngle);
  Drawn();
}

void FillEllipse(int x, int y, int rx, int ry) {
  NeedSurface();
  RasterEllipseArea(Page(), x, y, Radius(rx), Radius(ry), Fill());
  RasterEllipseOutline(Page(), x, y, Radius(rx), Radius(ry), static_cast<uint8_t>(gGraph.colour));
  Drawn();
}

void FloodFill(int x, int y, int border) {
  NeedSurface();
  RasterFloodFill(Page(), x, y, static_cast<uint8_t>(border & 15), Fill());
  Drawn();
}

void WillDraw(int x1, int y1, int x2, int y2) {
  NeedSurface();
  // Drawn is not called, as no pixel has changed yet.
  RasterDrawnOn(Page(), BoxOf(x1, y1, x2, y2));
}

void PutPixel(int x, int y, int colour) {
  NeedSurface();
  RasterPixel(Page(), x, y, static_cast<uint8_t>(colour & 15));
  Drawn();
}
