// Opening the catch log view on a long log, for any list box: the headless
// one, or the window's list over its model. Include this and call
// benchmarkViewOpen(state, yourListBox, afterOpen) from a benchmark taking the
// record count as its argument; afterOpen runs after every opening and is
// where a front end finishes what its handler leaves to it (the window
// commits its model and lets the view lay out).
#pragma once

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "catchlog/CatchLog.h"
#include "catchlog/CatchLogViewer.h"
#include "front/sim/HeadlessControls.h"
#include "game/FishCatalog.h"

namespace pelorin::bench {

inline const FishCatalog& benchCatalog() {
  static const FishCatalog catalog = [] {
    FishCatalog filled;
    filled.fill();
    return filled;
  }();
  return catalog;
}

// A log of `records` catches at random times over the years, written once per
// size and then reused, as the program itself would have written it.
inline std::filesystem::path sampleCatchLog(std::int64_t records) {
  const auto folder = std::filesystem::temp_directory_path() / "pelorin-catchlog-bench";
  const auto file = folder / ("qelpin-" + std::to_string(records) + ".dat");
  if (std::filesystem::exists(file)) return file;
  std::filesystem::create_directories(folder);
  std::mt19937 random(12);
  std::string bytes;
  DateTime landed{Date{2026, 1, 1}, TimeOfDay{6, 0, 0}};
  for (std::int64_t i = 0; i < records; ++i) {
    landed = addMilliseconds(
        landed, std::uniform_int_distribution<std::int64_t>(60'000, 90'000'000)(random));
    const auto fish = static_cast<std::int16_t>(random() % FishCatalog::kSize);
    bytes += catchRecordLine(fish, benchCatalog().names[static_cast<std::size_t>(fish)], landed);
  }
  const auto partial = folder / (file.filename().string() + ".part");
  std::ofstream(partial, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  std::filesystem::rename(partial, file);
  return file;
}

// Bytes the heap holds, large blocks included.
inline std::int64_t heapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
}

inline std::int64_t statusKilobytes(const char* field) {
  std::ifstream status("/proc/self/status");
  const std::string name = std::string(field) + ":";
  for (std::string word; status >> word;) {
    if (word == name) {
      std::int64_t kilobytes = 0;
      status >> kilobytes;
      return kilobytes;
    }
  }
  return 0;
}

// Starts the peak resident size afresh; false where the kernel does not allow it.
inline bool resetPeakResident() {
  std::ofstream clearRefs("/proc/self/clear_refs");
  clearRefs << "5";
  clearRefs.flush();
  return static_cast<bool>(clearRefs);
}

// Times Image1_DblClick filling `list` from a log of state.range(0) records,
// and reports per record what the filled list keeps on the heap
// (retained_B_per_record) and how far the resident size rose during one
// opening from an empty list (peak_B_per_record).
template <class AfterOpen>
void benchmarkViewOpen(benchmark::State& state, ListBox& list, AfterOpen afterOpen) {
  const std::int64_t records = state.range(0);
  const auto log = sampleCatchLog(records);
  HeadlessButton command1;
  HeadlessCheckBox check1;
  CatchLogView view{list, command1, check1};

  list.clear();
  afterOpen();
  malloc_trim(0);
  const std::int64_t heapBefore = heapInUse();
  const bool peakKnown = resetPeakResident();
  const std::int64_t residentBefore = statusKilobytes("VmRSS");
  const auto start = std::chrono::steady_clock::now();
  Image1_DblClick(view, log);
  afterOpen();
  const std::chrono::duration<double> firstOpen = std::chrono::steady_clock::now() - start;
  const std::int64_t peak = statusKilobytes("VmHWM");
  const std::int64_t heapAfter = heapInUse();

  for (auto _ : state) {
    Image1_DblClick(view, log);
    afterOpen();
    benchmark::ClobberMemory();
  }
  const auto perRecord = [records](double bytes) { return bytes / static_cast<double>(records); };
  state.counters["first_open_s"] = firstOpen.count();
  state.counters["retained_B_per_record"] = perRecord(static_cast<double>(heapAfter - heapBefore));
  if (peakKnown) {
    state.counters["peak_B_per_record"] =
        perRecord(static_cast<double>(peak - residentBefore) * 1024);
  }
  state.SetItemsProcessed(state.iterations() * records);
}

// The record counts of a log kept for years.
inline void longLogSizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace pelorin::bench
