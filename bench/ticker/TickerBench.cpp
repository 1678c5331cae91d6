// How the message texts' cost grows with their length: the macro expansion
// and the loader, on one message of N macros. Each reports its big O, which
// should come out as N.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ticker/MessageComposer.h"
#include "ticker/MessageLoader.h"

namespace {

using namespace pelorin;

// Monday 4 January 1999, 15:07:00.
const MessageMoment& moment() {
  static const MessageMoment at = messageMomentAt(DateTime{Date{1999, 1, 4}, TimeOfDay{15, 7, 0}});
  return at;
}

MessageTable tableWith(const std::string& text) {
  MessageTable table;
  table.fromDate[0] = "1/1"_t;
  table.toDate[0] = "1/10"_t;
  table.fromTime[0] = "0:00"_t;
  table.toTime[0] = "23:59:59"_t;
  table.text[0] = Text::fromBytes(text);
  readWindowFields(table, 0);
  table.kind[1] = MessageTable::kEndMarker;
  return table;
}

std::string repeated(const std::string& piece, std::int64_t times) {
  std::string text;
  for (std::int64_t n = 0; n < times; ++n) text += piece;
  return text;
}

void expand(benchmark::State& state, const std::string& piece) {
  const MessageTable table = tableWith(repeated(piece, state.range(0)));
  RandomSource random;
  random.fixSeed(7);
  random.randomize();
  for (auto _ : state) {
    benchmark::DoNotOptimize(composeMessageBody(table, 0, moment(), random, [] { return true; }));
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(state.iterations() * table.text[0].length());
}

// N random digits, a draw each: the message that hung the window.
void BM_ExpandRandomDigits(benchmark::State& state) { expand(state, "@6"); }
BENCHMARK(BM_ExpandRandomDigits)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Complexity();

// Every macro but the snack, with text between them and a "/" for @9.
void BM_ExpandEveryMacro(benchmark::State& state) { expand(state, "A@0B@1C@2D@3E@5F@6G@7H@8I@9/"); }
BENCHMARK(BM_ExpandEveryMacro)->RangeMultiplier(4)->Range(1 << 8, 1 << 16)->Complexity();

// "@" signs that start no macro, which the expansion walks over.
void BM_ExpandAtSigns(benchmark::State& state) { expand(state, "@X"); }
BENCHMARK(BM_ExpandAtSigns)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Complexity();

// The loader on a file of one message of N macros, the end marker on the
// next line.
void BM_LoadOneLongMessage(benchmark::State& state) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "pelorin-bench-long.mes";
  {
    std::ofstream out(file, std::ios::binary);
    out << "0,1/1,12/31,0:00,23:59:59,\"" << repeated("@6", state.range(0)) << "\"\r\n"
        << "9,1/1,12/31,0:00,23:59,\"END\"\r\n";
  }
  MessageTable table;
  std::int16_t cursor = 0;
  for (auto _ : state) loadMessageTable(file, table, cursor);
  std::filesystem::remove(file);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadOneLongMessage)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Complexity();

}  // namespace

BENCHMARK_MAIN();
