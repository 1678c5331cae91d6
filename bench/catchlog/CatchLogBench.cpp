// How long the catch log takes to read, and the view to open, when the log
// has grown over years of play.
#include <benchmark/benchmark.h>

#include "ViewOpenBench.h"

namespace {

using namespace pelorin;

// The reading alone, from the page cache into a sink that only looks at the
// fields: what is left for the list to spend.
void BM_ReadCatchLog(benchmark::State& state) {
  const std::int64_t records = state.range(0);
  const auto log = bench::sampleCatchLog(records);
  std::int64_t delivered = 0;
  for (auto _ : state) {
    std::int64_t sum = 0;
    delivered = 0;
    readCatchLog(log, [&](std::int16_t fishIndex, std::string_view catchText) {
      sum += fishIndex + static_cast<std::int64_t>(catchText.size());
      ++delivered;
    });
    benchmark::DoNotOptimize(sum);
  }
  if (delivered != records) state.SkipWithError("the sample log did not read back whole");
  state.SetItemsProcessed(state.iterations() * records);
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(std::filesystem::file_size(log)));
}
BENCHMARK(BM_ReadCatchLog)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_OpenViewHeadless(benchmark::State& state) {
  HeadlessListBox list;
  bench::benchmarkViewOpen(state, list, [] {});
}
BENCHMARK(BM_OpenViewHeadless)->Apply(bench::longLogSizes);

}  // namespace

BENCHMARK_MAIN();
