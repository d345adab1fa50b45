// A whole printed report of 100,000 steps written to /dev/null, without and
// with its rows as CSV, and the yardstick: the report's 700,000 write calls
// (one a print statement) alone; and the shortest text of the values of a
// report run, per value.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include <vector>

#include "kinematics/time_march.h"
#include "platform_support.h"
#include "platform/backends/backend.h"
#include "platform/printer.h"
#include "platform/settings.h"
#include "report/report.h"
#include "report/shortest_text.h"
#include "sample_mechanism.h"

namespace {

void Report100kSteps(benchmark::State& state, const char* csv) {
  StartHeadlessForTest("");
  gSettings.printer = "/dev/null";
  gSettings.csv = csv;
  OpenPrinter();
  MechanismParams p = SampleMechanism(0, 0.001);
  p.tEnd = Real(100) - p.dt / Real(2);  // steps at dt, 2 dt, ... up to 100: 100,000 blocks
  for (auto _ : state) RunReport(p);
  state.counters["blocks"] = 100000;
  gSettings.csv.clear();
}

void BM_Report100kStepsToDevNull(benchmark::State& state) { Report100kSteps(state, ""); }
BENCHMARK(BM_Report100kStepsToDevNull)->Unit(benchmark::kMillisecond)->MinTime(2);

// 700,000 writes of 80 bytes (a statement's usual length) to /dev/null,
// opened as the printer channel opens it.
void BM_Write700kToDevNull(benchmark::State& state) {
  const int fd = open("/dev/null", O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK);
  char statement[80];
  std::memset(statement, '-', sizeof statement);
  for (auto _ : state)
    for (int i = 0; i < 700000; ++i) benchmark::DoNotOptimize(write(fd, statement, sizeof statement));
  close(fd);
}
BENCHMARK(BM_Write700kToDevNull)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_Report100kStepsWithCsvToDevNull(benchmark::State& state) { Report100kSteps(state, "/dev/null"); }
BENCHMARK(BM_Report100kStepsWithCsvToDevNull)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_ShortestTextOfMarchValues(benchmark::State& state) {
  std::vector<Real> values;
  MechanismParams p = SampleMechanism(10, 0.001);
  RunTimeMarch(p, p.dt, MarchVariant::Report, [&](Real t, Real, const KinematicState& s) {
    for (Real v : {t, s.fi1, s.w2, s.E2, s.Xm, s.Vmx, s.Vm, s.Wmx, s.Wmn, s.ROm, s.Vcx, s.Wc, s.Wcor}) values.push_back(v);
  });
  char text[kShortestTextMax];
  for (auto _ : state)
    for (Real v : values) {
      benchmark::DoNotOptimize(ShortestTextTo(v, text));
      benchmark::ClobberMemory();
    }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_ShortestTextOfMarchValues)->Unit(benchmark::kMillisecond);

}  // namespace
