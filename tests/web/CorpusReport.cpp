// What the message loader, the composer and the catch log make of every file
// of a folder, printed: built natively and for the browser, the two reports of
// the fuzzers' corpora must be the same bytes. One process reads them all, as
// starting node for each of two thousand files would take minutes.
//   usage: pelorin_corpus_report loader|composer|catchlog FOLDER SCRATCHFILE
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "catchlog/CatchLog.h"
#include "catchlog/CatchTally.h"
#include "runtime/RandomSource.h"
#include "runtime/RuntimeError.h"
#include "tests/support/FixedClock.h"
#include "ticker/MessageComposer.h"
#include "ticker/MessageFileCheck.h"
#include "ticker/MessageLoader.h"

namespace {

namespace fs = std::filesystem;
using namespace pelorin;

std::string fileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A text's bytes as the runner prints texts, with each byte that is no
// printable ASCII in hex as well, so that no difference hides in a decoding.
std::string shown(std::string_view bytes) {
  std::string out = Text::fromBytes(bytes).toUtf8() + " [";
  static const char* const kHex = "0123456789ABCDEF";
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
  }
  return out + "]";
}

void reportLoader(const fs::path& file, std::ostream& out) {
  const bool clean = checkMessageFile(file, out);
  out << (clean ? "clean" : "not clean") << "\n";
}

// As the composer's fuzzer reads its input: the first eight bytes set the
// day, the time, the seed, how many lines to compose and whether a snack is
// taken; the rest is the message file.
void reportComposer(const fs::path& file, const fs::path& scratch, std::ostream& out) {
  const std::string bytes = fileBytes(file);
  if (bytes.size() < 8) {
    out << "short\n";
    return;
  }
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const Date day = dateFromDayNumber(at(0) * 256 + at(1) + 10000);
  const test::FixedClock clock(DateTime{day, TimeOfDay{at(2) % 24, at(3) % 60, at(4) % 60}});
  RandomSource random;
  random.fixSeed(at(5));
  random.randomize();
  writeBytes(scratch, std::string_view(bytes).substr(8));
  auto table = std::make_unique<MessageTable>();
  std::int16_t cursor = 0;
  try {
    loadMessageTable(scratch, *table, cursor);
  } catch (const RuntimeError& error) {
    out << "error " << Text::fromBytes(error.what()).toUtf8() << "\n";
    return;
  }
  bool snack = at(7) % 2 == 0;
  MessageComposerContext context{*table, cursor, clock, random, [&] { return snack = !snack; }};
  const int compositions = at(6) % 64 + 1;
  for (int i = 0; i < compositions; ++i) out << "line \"" << MSset(context).toUtf8() << "\"\n";
  out << "cursor " << cursor << " next draw " << random.roll(1 << 30) << "\n";
}

// The records as the view lists them, the album's tally, and the bytes an
// append then leaves.
void reportCatchLog(const fs::path& file, const fs::path& scratch, std::ostream& out) {
  writeBytes(scratch, fileBytes(file));
  readCatchLog(scratch, [&](std::int16_t fishIndex, std::string_view catchText) {
    out << "record " << fishIndex << " " << shown(catchText) << "\n";
  });
  const CatchTally tally = tallyCatchLog(scratch, 16);
  out << "tally kinds=" << tally.kindsFound() << " catches=" << tally.catches << "\n";
  for (std::size_t fish = 0; fish < tally.fish.size(); ++fish) {
    const FishTally& t = tally.fish[fish];
    if (t.count > 0)
      out << "fish " << fish << " " << t.count << " " << shown(t.firstLanding) << " "
          << shown(t.lastLanding) << "\n";
  }
  const test::FixedClock clock;
  try {
    if (appendCatchRecord(scratch, 11, Text::fromBytes("\x8b\xe0\x8b\x9b"), clock) ==
        Appended::LockHeld) {
      out << "lock held\n";
    } else {
      const std::string after = fileBytes(scratch);
      out << "appended " << shown(after) << "\n";
    }
  } catch (const RuntimeError& error) {
    out << "error " << error.what() << "\n";
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 4) {
    std::cerr << "usage: pelorin_corpus_report loader|composer|catchlog FOLDER SCRATCHFILE\n";
    return 2;
  }
  const std::string kind = argv[1];
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(argv[2]))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  // The file the readers are given, named alike in both builds: reports
  // name it.
  const fs::path scratch = argv[3];
  for (const fs::path& file : files) {
    std::cout << "== " << file.filename().string() << "\n";
    if (kind == "loader") {
      reportLoader(file, std::cout);
    } else if (kind == "composer") {
      reportComposer(file, scratch, std::cout);
    } else if (kind == "catchlog") {
      reportCatchLog(file, scratch, std::cout);
    } else {
      std::cerr << "pelorin_corpus_report: no such kind '" << kind << "'\n";
      return 2;
    }
  }
  std::error_code ignored;
  fs::remove(scratch, ignored);
  return 0;
}
