#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <random>
#include <string>

#include "tests/faults/FaultSupport.h"
#include "tests/support/ScratchFolder.h"

namespace pelorin {
namespace {

using faults::ChildRun;
using faults::runSimulator;
namespace fs = std::filesystem;

constexpr std::size_t kHundredMegabytes = std::size_t{100} << 20;
constexpr long kFileMegabytes = 100;

// Memory figures under a sanitizer measure the sanitizer.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kMemoryCounts = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kMemoryCounts = false;
#else
constexpr bool kMemoryCounts = true;
#endif
#else
constexpr bool kMemoryCounts = true;
#endif

const std::string kEnd = "9,1/1,12/31,0:00,23:59:59,\"END\"\r\n";
const std::string kNoEndMarker = ": no end marker: the file ends before a record of kind 9\n";

std::string message(int n) {
  return "0,1/1,12/31,0:00,23:59:59,\"M" + std::to_string(n) + "\"\r\n";
}

std::string junk() {
  std::mt19937 random(5);
  std::string bytes(1 << 16, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

// A message file of `head` and then `piece` over and over, 100 MB and a
// little more of it, started by the runner. What the start took is printed
// and kept with the test's result; the memory is measured above a start with
// the default messages, and may be at most a few times the file's size.
class LargeMessageFile : public testing::Test {
 protected:
  ChildRun start(const std::string& head, const std::string& piece, const std::string& script) {
    folder_ = faults::freshFolder();
    pieces_ = writeLong(file(), head, piece);
    const ChildRun run = runSimulator(folder_, "seed 1\nstart\n" + script);
    fs::remove(file());
    const long extra = (run.peakKilobytes - baselineKilobytes()) / 1024;
    std::cout << "[ FIGURES  ] start-up " << run.seconds << " s, peak memory "
              << run.peakKilobytes / 1024 << " MB, " << extra
              << " MB above a start with the default messages\n";
    RecordProperty("seconds", std::to_string(run.seconds));
    RecordProperty("extra_megabytes", std::to_string(extra));
    EXPECT_FALSE(run.timedOut);
    EXPECT_LT(run.seconds, 30);
    if (kMemoryCounts) {
      EXPECT_LE(extra, 4 * kFileMegabytes);
    }
    return run;
  }

  fs::path file() const { return folder_ / "qelpin.mes"; }
  std::size_t pieces() const { return pieces_; }

 private:
  static std::size_t writeLong(const fs::path& file, const std::string& head,
                               const std::string& piece) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << head;
    std::string block;
    std::size_t perBlock = 0;
    for (; block.size() < (1u << 20); ++perBlock) block += piece;
    std::size_t pieces = 0;
    for (std::size_t written = 0; written < kHundredMegabytes; written += block.size()) {
      out << block;
      pieces += perBlock;
    }
    return pieces;
  }

  static long baselineKilobytes() {
    static const long baseline = [] {
      const fs::path folder =
          test::withDefaultMessages(test::scratchFolder("faults-large-baseline"));
      return runSimulator(folder, "seed 1\nstart\n").peakKilobytes;
    }();
    return baseline;
  }

  fs::path folder_;
  std::size_t pieces_ = 0;
};

// A full table, then 100 MB of random bytes behind the end marker: the start
// is quick and the table holds the 100 messages and the end marker.
TEST_F(LargeMessageFile, JunkAfterTheEndMarkerIsNeverInTheWay) {
  std::string head;
  for (int n = 1; n <= 100; ++n) head += message(n);
  const ChildRun run = start(head + kEnd, junk(), "print table\n");
  EXPECT_EQ(run.status, 0) << run.output.substr(0, 400);
  EXPECT_NE(run.output.find("slot 99 kind=0 from=1/1 to=12/31 start=0:00 end=23:59:59 shown= "
                            "text=\"M100\"\nslot 100 kind=9 "),
            std::string::npos);
}

// 100 MB without an end marker, in three shapes: the report names the
// record that was due and the file's last line, or the record's line when
// its last field runs to the end, or the line of a quote that never closes.
TEST_F(LargeMessageFile, NoEndMarkerIsReported) {
  {
    SCOPED_TRACE("comments");
    const ChildRun run = start(message(1), "7,,,,,\"NO END IN SIGHT\"\r\n", "");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "error " + file().string() + ":" + std::to_string(pieces() + 1) +
                              ": record " + std::to_string(pieces() + 2) + kNoEndMarker);
  }
  {
    SCOPED_TRACE("one text without a line end");
    const ChildRun run = start(message(1) + "0,1/1,12/31,0:00,23:59:59,", "ENDLESS ", "");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "error " + file().string() + ":2: record 3" + kNoEndMarker);
  }
  {
    SCOPED_TRACE("a quote that never closes");
    const ChildRun run = start(message(1) + "0,1/1,12/31,0:00,23:59:59,\"", "OPEN,\r\n", "");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output,
              "error " + file().string() + ":2: record 2: the quote opened here is never closed\n");
  }
}

}  // namespace
}  // namespace pelorin

namespace pelorin {
namespace {

// One message of a megabyte of @6: it composes at once, so the window's
// Timer2 tick, which composes it, leaves the close button working.
TEST(LargeMessage, AMegabyteOfMacrosComposesAtOnce) {
  const fs::path folder = faults::freshFolder();
  std::string macros;
  for (int n = 0; n < (1 << 19); ++n) macros += "@6";
  test::writeFile(folder / "qelpin.mes", "0,1/1,12/31,0:00,23:59:59,\"" + macros + "\"\r\n" + kEnd);
  const ChildRun run = faults::runSimulator(folder, "seed 1\nstart\nscroll 3\nprint ticker\n", {},
                                            std::chrono::seconds(30));
  ASSERT_FALSE(run.timedOut) << "the composer hangs";
  EXPECT_EQ(run.status, 0) << run.output.substr(0, 400);
  std::cout << "[ FIGURES  ] a megabyte of @6 composed and scrolled in " << run.seconds << " s\n";
  // 13 blanks, then one random digit for each macro.
  const std::string ticker = "ticker step=3 text=\"" + std::string(13, ' ');
  ASSERT_EQ(run.output.rfind(ticker, 0), 0u) << run.output.substr(0, 400);
  const std::string body = run.output.substr(ticker.size(), std::size_t{1} << 19);
  EXPECT_EQ(body.find_first_not_of("0123456789"), std::string::npos);
}

}  // namespace
}  // namespace pelorin
