// The points of a report's plots against t, few enough to draw at any
// number of steps: every step while there are few, then the lowest and the
// highest value of runs of consecutive steps, the runs doubling in length
// whenever there are too many. It takes the steps in the order of t.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The values plotted, each a curve against t.
inline constexpr std::array<std::string_view, 11> kPlotCurveNames = {"Vb",  "Vm", "Wb",  "Wm",   "Wmt", "Wmn",
                                                                     "Vrc", "Vc", "Wrc", "Wcor", "Wc"};
inline constexpr int kPlotCurves = static_cast<int>(kPlotCurveNames.size());

struct PlotPoint {
  double t = 0, v = 0;
};

class PlotPoints {
 public:
  // At most this many runs are kept (the PDF's default: a few per point of a
  // plot's width, whose columns then take their extremes).
  static constexpr size_t kMaxRuns = 8192;
  explicit PlotPoints(size_t maxRuns = kMaxRuns) : maxRuns_(maxRuns) {}

  void Clear();
  // The next step.
  void Add(double t, const std::array<double, kPlotCurves>& values);

  uint64_t Steps() const { return steps_; }
  double TimeLow() const { return tLo_; }
  double TimeHigh() const { return tHi_; }
  double Low(int curve) const { return lo_[curve]; }
  double High(int curve) const { return hi_[curve]; }
  // Every step of a curve; only while each run is one step (up to kMaxRuns).
  bool Exact() const { return runLength_ == 1; }
  std::vector<PlotPoint> StepPoints(int curve) const;

  // The runs so far, each of RunLength() steps (the last one maybe fewer),
  // and a curve's lowest and highest value in run k, in their order of t.
  size_t Runs() const { return runs_.size(); }
  uint64_t RunLength() const { return runLength_; }
  std::array<PlotPoint, 2> RunExtremes(int curve, size_t k) const;
  // A curve's first and last step.
  PlotPoint First(int curve) const { return first_[curve]; }
  PlotPoint Last(int curve) const { return last_[curve]; }

  // A curve's points for a plot over [t0, t1] of `columns` columns: its first
  // and last step and, between them, the lowest and the highest value in each
  // column, in their order.
  std::vector<PlotPoint> Curve(int curve, double t0, double t1, size_t columns) const;

 private:
  struct Extremes {
    PlotPoint low, high;
    bool lowFirst = true;
  };
  struct Run {
    uint64_t steps = 0;
    std::array<Extremes, kPlotCurves> curve;
  };
  void Halve();

  size_t maxRuns_;
  uint64_t steps_ = 0;
  uint64_t runLength_ = 1;
  std::vector<Run> runs_;
  std::array<PlotPoint, kPlotCurves> first_{}, last_{};
  double tLo_ = 0, tHi_ = 0;
  std::array<double, kPlotCurves> lo_{}, hi_{};
};
