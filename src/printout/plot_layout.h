// The plots of a report against t, one layout for the converter's
// PDF and the web page's SVG (which the page reads as JSON from the module):
// the panels and their curves, the curves' styles, the grid, and the rules
// of the axes and their tick labels. Each drawing keeps its own sizes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "printout/plot_points.h"
#include "printout/printout.h"

struct PlotPanel {
  const char* id;  // what names it elsewhere (the page's words)
  const char* title;
  const char* yLabel;
  std::vector<int> curves;  // into kPlotCurveNames
};
extern const std::array<PlotPanel, 4> kPlotPanels;

struct Rgb {
  double r, g, b;
  bool operator==(const Rgb&) const = default;
};

// The style of a panel's first, second, ... curve: colours and dashes told
// apart also in grey print.
struct CurveStyle {
  Rgb colour;
  std::vector<double> dashes;
};
extern const std::array<CurveStyle, 4> kCurveStyles;

// The grid lines, and the one at v = 0 darker.
inline constexpr Rgb kGridGrey{0.85, 0.85, 0.85};
inline constexpr Rgb kZeroGrey{0.55, 0.55, 0.55};
// Up to this many steps each get a mark on their curves.
inline constexpr uint64_t kMarkedSteps = 40;

// Tick marks of an axis over [lo, hi]: a round step (1, 2 or 5 times a power
// of ten) giving about `target` intervals, and the first and last tick, which
// enclose the range.
struct AxisTicks {
  double first = 0;
  double last = 1;
  double step = 1;
  // The intervals between the first and the last tick (at most 1000 drawn).
  int Intervals() const;
  double Tick(int i) const { return first + i * step; }
  // The tick at `v` is the zero line.
  bool Zero(double v) const;
};
AxisTicks NiceTicks(double lo, double hi, int target);

// The text of the tick at v: as many decimals as the step needs, or
// significant digits for large or tiny ranges.
std::string TickLabel(double v, const AxisTicks& ticks);

// The axes of a panel over the points so far: t's, about 8 intervals, and
// the panel's values', about 5, with a little room so that no curve runs
// along the frame.
struct PanelAxes {
  AxisTicks t, v;
};
PanelAxes PlotAxes(const PlotPanel& panel, const PlotPoints& points);

// A whole block's t and plotted values, added to the points.
void AddPlotStep(PlotPoints& points, const PrintoutItem& block);

// The colour as #rrggbb.
std::string HexColour(const Rgb& c);
