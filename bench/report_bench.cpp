// A whole printed report of 100,000 steps written to /dev/null.
#include <benchmark/benchmark.h>

#include "platform_support.h"
#include "platform/backends/backend.h"
#include "platform/printer.h"
#include "platform/settings.h"
#include "report/report.h"
#include "sample_mechanism.h"

namespace {

void BM_Report100kStepsToDevNull(benchmark::State& state) {
  StartHeadlessForTest("");
  gSettings.printer = "/dev/null";
  OpenPrinter();
  MechanismParams p = SampleMechanism(0, 0.001);
  p.tEnd = Real(100) - p.dt / Real(2);  // steps at dt, 2 dt, ... up to 100: 100,000 blocks
  for (auto _ : state) RunReport(p);
  state.counters["blocks"] = 100000;
}
BENCHMARK(BM_Report100kStepsToDevNull)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
