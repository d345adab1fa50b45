// A whole printed report of 100,000 steps written to /dev/null, and its
// yardstick: the report's 700,000 write calls (one a print statement) alone.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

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

}  // namespace
