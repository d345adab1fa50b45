/*
 * Thins a growing series to a bounded number of runs while keeping its peaks. Add fills the last
 * run and, when all maxRuns_ are full, has Halve merge them in pairs, so every run but the last
 * holds runLength_ steps. Curve then reduces the runs to the columns of a drawing. Overall ranges
 * and the first and last steps are kept beside the runs, so merging does not blur them.
 */
#include "printout/plot_points.h"

#include <algorithm>
#include <cmath>

// Ranges and end points keep their old values until the next Add, which sees steps_ at 0 and sets
// them afresh.
void PlotPoints::Clear() {
  steps_ = 0;
  runLength_ = 1;
  runs_.clear();
}

// Runs two by two into one.
void PlotPoints::Halve() {
  size_t n = 0;
  for (size_t i = 0; i < runs_.size(); i += 2, ++n) {
    Run merged = runs_[i];
    if (i + 1 < runs_.size()) {
      const Run& b = runs_[i + 1];
      merged.steps += b.steps;
      for (int c = 0; c < kPlotCurves; ++c) {
        Extremes& e = merged.curve[c];
        const Extremes& f = b.curve[c];
        const bool lowFromA = e.low.v <= f.low.v, highFromA = e.high.v >= f.high.v;
        if (!lowFromA) e.low = f.low;
        if (!highFromA) e.high = f.high;
        // If both extremes come from one run, its own order stands; otherwise the low is first
        // exactly when it comes from the earlier run. Ties go to the earlier run, as in Add.
        e.lowFirst = lowFromA == highFromA ? (lowFromA ? e.lowFirst : f.lowFirst) : lowFromA;
      }
    }
    // n never passes i, so only runs already read are overwritten.
    runs_[n] = merged;
  }
  runs_.resize(n);
  runLength_ *= 2;
}

void PlotPoints::Add(double t, const std::array<double, kPlotCurves>& values) {
  if (steps_ == 0) {
    tLo_ = tHi_ = t;
    for (int c = 0; c < kPlotCurves; ++c) {
      lo_[c] = hi_[c] = values[c];
      first_[c] = {t, values[c]};
    }
  }
  tLo_ = std::min(tLo_, t);
  tHi_ = std::max(tHi_, t);
  if (runs_.empty() || runs_.back().steps == runLength_) {
    if (runs_.size() == maxRuns_) Halve();
    // Checked again because halving an odd number of runs leaves the last one half full: with
    // maxRuns_ 3, the fourth step joins the second run instead of opening a third.
    if (runs_.empty() || runs_.back().steps == runLength_) runs_.emplace_back();
  }
  Run& run = runs_.back();
  for (int c = 0; c < kPlotCurves; ++c) {
    const PlotPoint p{t, values[c]};
    lo_[c] = std::min(lo_[c], p.v);
    hi_[c] = std::max(hi_[c], p.v);
    last_[c] = p;
    Extremes& e = run.curve[c];
    if (run.steps == 0) {
      e = {p, p, true};
    } else if (p.v < e.low.v) {
      e.low = p;
      e.lowFirst = false;
    } else if (p.v > e.high.v) {
      e.high = p;
      // The newest step is the latest in t, so a new high puts the low first.
      e.lowFirst = true;
    }
  }
  ++run.steps;
  ++steps_;
}

std::vector<PlotPoint> PlotPoints::StepPoints(int curve) const {
  std::vector<PlotPoint> points;
  if (!Exact()) return points;
  // A run of one step has the same point as low and high.
  for (const Run& run : runs_) points.push_back(run.curve[curve].low);
  return points;
}

std::array<PlotPoint, 2> PlotPoints::RunExtremes(int curve, size_t k) const {
  const Extremes& e = runs_[k].curve[curve];
  if (e.lowFirst) return {e.low, e.high};
  return {e.high, e.low};
}

std::vector<PlotPoint> PlotPoints::Curve(int curve, double t0, double t1, size_t columns) const {
  std::vector<PlotPoint> points;
  if (steps_ == 0) return points;
  const double n = static_cast<double>(std::max<size_t>(columns, 1));
  const double scale = t1 > t0 ? n / (t1 - t0) : 0;
  // t1 itself would fall in column n and is clamped into the last one; with an empty range
  // everything shares column 0.
  auto column = [&](double t) { return std::clamp(std::floor((t - t0) * scale), 0.0, n - 1); };
  double current = -1;
  PlotPoint low, high;
  bool lowFirst = true;
  auto flush = [&] {
    if (current < 0) return;
    const PlotPoint a = lowFirst ? low : high, b = lowFirst ? high : low;
    points.push_back(a);
    if (a.t != b.t || a.v != b.v) points.push_back(b);
  };
  auto add = [&](PlotPoint p) {
    const double col = column(p.t);
    // Relies on t ascending: a column is closed for good once a point falls in another.
    if (col != current) {
      flush();
      current = col;
      low = high = p;
      lowFirst = true;
    } else if (p.v < low.v) {
      low = p;
      lowFirst = false;
    } else if (p.v > high.v) {
      high = p;
      lowFirst = true;
    }
  };
  // The end steps are added on their own, since neither need be an extreme of its column.
  points.push_back(first_[curve]);
  for (size_t k = 0; k < runs_.size(); ++k)
    for (PlotPoint p : RunExtremes(curve, k)) add(p);
  flush();
  points.push_back(last_[curve]);
  return points;
}
