/*
 * Settles what the plots show and how their axes are divided, without drawing anything.
 * AddPlotStep picks the plotted values out of each block and feeds them to PlotPoints; PlotAxes
 * later takes the ranges from there and has NiceTicks round them outwards. TickLabel needs the
 * same ticks again, because step and range decide how many digits a label gets.
 */
#include "printout/plot_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

const std::array<PlotPanel, 4> kPlotPanels = {{
    {"b-m", "Velocity and acceleration of B and M", "V, W", {0, 1, 2, 3}},
    {"m-parts", "Tangential and normal acceleration of M", "W", {4, 5}},
    {"c-velocity", "Relative and absolute velocity of C", "V", {6, 7}},
    {"c-acceleration", "Relative, Coriolis and absolute acceleration of C", "W", {8, 9, 10}},
}};

const std::array<CurveStyle, 4> kCurveStyles = {{
    {{0.05, 0.25, 0.80}, {}},
    {{0.85, 0.10, 0.10}, {6, 3}},
    {{0.00, 0.55, 0.20}, {1.2, 2.4}},
    {{0.90, 0.55, 0.00}, {7, 2.5, 1.2, 2.5}},
}};

namespace {

constexpr std::array<int, kPlotCurves> kCurveValues = [] {
  std::array<int, kPlotCurves> index{};
  for (int i = 0; i < kPlotCurves; ++i) index[i] = PrintedValueIndex(kPlotCurveNames[i]);
  return index;
}();
// A curve name that is not among the printed values stops the build here, so AddPlotStep can index
// without a check.
static_assert(std::find(kCurveValues.begin(), kCurveValues.end(), -1) == kCurveValues.end());
constexpr int kTimeValue = PrintedValueIndex("t");

// 10^k for a whole k (or an infinite or NaN k) as a power function gives it,
// exact up to 10^22, without its tables, for the page's download.
double PowerOfTen(double k) {
  // Negated so that NaN lands here too and is returned as it came.
  if (!(std::fabs(k) <= 400)) return k > 400 ? HUGE_VAL : k < -400 ? 0 : k;
  // 10^310 would overflow and its inverse become 0; in two factors, k = -310 gives 1e-10 * 1e-300.
  if (k < -300) return PowerOfTen(k + 300) * 1e-300;
  double p = 1;
  for (int i = 0; i < std::fabs(k); ++i) p *= 10;
  return k < 0 ? 1 / p : p;
}

}  // namespace

void AddPlotStep(PlotPoints& points, const PrintoutItem& block) {
  std::array<double, kPlotCurves> values;
  for (int c = 0; c < kPlotCurves; ++c) values[c] = block.value[kCurveValues[c]];
  points.Add(block.value[kTimeValue], values);
}

// Rounded, not truncated: 0.3 / 0.1 comes out just below 3.
int AxisTicks::Intervals() const { return static_cast<int>(std::lround((last - first) / step)); }

bool AxisTicks::Zero(double v) const { return std::fabs(v) < step * 1e-6; }

AxisTicks NiceTicks(double lo, double hi, int target) {
  // Negated so that a NaN range is caught as well. A constant 5 gets 4.5 to 5.5, a constant 0 gets
  // -1 to 1.
  if (!(hi - lo > std::max(std::fabs(lo), std::fabs(hi)) * 1e-9)) {  // one value: a span around it
    double half = lo == 0 ? 1 : std::fabs(lo) * 0.1;
    lo -= half;
    hi += half;
  }
  double raw = (hi - lo) / target;
  double power = PowerOfTen(std::floor(std::log10(raw)));
  double f = raw / power;
  // For 0 to 37 with target 8, raw is 4.625 and power 1, so the step is 5 and the ticks run from 0
  // to 40.
  double step = (f < 1.5 ? 1 : f < 3 ? 2 : f < 7 ? 5 : 10) * power;
  AxisTicks ticks;
  ticks.step = step;
  // The small allowance keeps a bound that rounding left just off a tick from adding an empty
  // interval.
  ticks.first = std::floor(lo / step + 1e-9) * step;
  ticks.last = std::ceil(hi / step - 1e-9) * step;
  return ticks;
}

std::string TickLabel(double v, const AxisTicks& ticks) {
  // Summing steps can leave a tiny remainder or a negative zero at the zero line, which would
  // print as "-0.0".
  if (ticks.Zero(v)) v = 0;
  double magnitude = std::max(std::fabs(ticks.first), std::fabs(ticks.last));
  char text[64];
  // Bounded before the cast: ticks of values near the largest double are
  // infinite or NaN (fmax and fmin take the bound for NaN).
  if (magnitude >= 1e6 || ticks.step < 1e-4) {
    int digits = static_cast<int>(std::fmin(std::fmax(std::ceil(std::log10(magnitude / ticks.step)) + 1, 1), 15));
    std::snprintf(text, sizeof text, "%.*g", digits, v);
  } else {
    // A step of 0.05 gives 2 decimals, 0.1 gives 1 and 20 gives 0; the 1e-9 stops rounding noise
    // from adding one.
    int decimals = static_cast<int>(std::fmin(std::fmax(std::ceil(-std::log10(ticks.step) - 1e-9), 0), 4));
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
  }
  return text;
}

PanelAxes PlotAxes(const PlotPanel& panel, const PlotPoints& points) {
  // Starting from the first curve instead of 0 keeps zero off the axis when the values lie far
  // from it.
  double vLo = points.Low(panel.curves[0]), vHi = points.High(panel.curves[0]);
  for (int c : panel.curves) {
    vLo = std::min(vLo, points.Low(c));
    vHi = std::max(vHi, points.High(c));
  }
  const double room = (vHi - vLo) * 0.04;
  return {NiceTicks(points.TimeLow(), points.TimeHigh(), 8), NiceTicks(vLo - room, vHi + room, 5)};
}

std::string HexColour(const Rgb& c) {
  char text[8];
  // 0.05 * 255 is 12.75, rounded to 13 and printed as 0d.
  auto byte = [](double x) { return static_cast<unsigned>(std::lround(std::clamp(x, 0.0, 1.0) * 255)); };
  std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
  return text;
}
