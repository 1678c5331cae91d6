#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "front/common/PictureAssets.h"
#include "runtime/RuntimeError.h"
#include "tests/faults/FaultSupport.h"
#include "tests/support/AnglerRig.h"
#include "tests/support/ScratchFolder.h"

namespace pelorin {
namespace {

using faults::ChildRun;
using faults::runInChild;
using faults::runSimulator;
using test::writeFile;
namespace fs = std::filesystem;

const std::string kEnd = "9,1/1,12/31,0:00,23:59:59,\"END\"\r\n";
const std::string kStartOnly = "seed 1\nstart\n";

std::string message(int n) {
  return "0,1/1,12/31,0:00,23:59:59,\"M" + std::to_string(n) + "\"\r\n";
}

std::string randomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

// What start-up must report: the line (0 where no line makes sense) and the
// start of the cause.
struct Report {
  int line;
  std::string cause;
};

struct MessageFault {
  const char* what;
  std::function<void(const fs::path& file)> make;
  Report report;
};

std::vector<MessageFault> faultCases() {
  const auto bytes = [](std::string b) {
    return [b](const fs::path& file) { writeFile(file, b); };
  };
  return {
      {"missing", [](const fs::path& file) { fs::remove(file); }, {0, "file not found"}},
      {"a link to a file that is gone",
       [](const fs::path& file) {
         fs::remove(file);
         fs::create_symlink("qelpin-old.mes", file);
       },
       {0, "file not found"}},
      {"a link to itself",
       [](const fs::path& file) {
         fs::remove(file);
         fs::create_symlink("qelpin.mes", file);
       },
       {0, "cannot be opened: Too many levels of symbolic links"}},
      {"a folder",
       [](const fs::path& file) {
         fs::remove(file);
         fs::create_directory(file);
       },
       {0, "is a folder, not a file"}},
      // Opening a pipe waits for a writer that never comes.
      {"a named pipe",
       [](const fs::path& file) {
         fs::remove(file);
         ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
       },
       {0, "is not a plain file"}},
      // A device never ends: reading it whole would take all memory.
      {"a link to an endless device",
       [](const fs::path& file) {
         fs::remove(file);
         fs::create_symlink("/dev/zero", file);
       },
       {0, "is not a plain file"}},
      {"empty", bytes(""), {1, "record 1: no end marker"}},
      {"only line ends", bytes("\r\n\r\n"), {1, "record 1: kind is not a number: \"\""}},
      {"random bytes", bytes(randomBytes(4096, 7)), {1, "record 1: kind is not a number: \""}},
      {"NUL bytes",
       bytes(std::string(4096, '\0')),
       {1, "record 1: kind is not a number: \"????????????????????????\""}},
      {"0xFF bytes", bytes(std::string(4096, '\xff')), {1, "record 1: kind is not a number: \""}},
      {"random bytes after a good record",
       bytes(message(1) + randomBytes(4096, 11)),
       {2, "record 2: "}},
      {"cut inside a quoted text",
       bytes(message(1) + "0,1/1,12/31,0:00,23:59:59,\"HAL"),
       {2, "record 2: no end marker"}},
      {"cut inside a quoted date", bytes(message(1) + "0,\"1/"), {2, "record 2: no end marker"}},
      {"cut after the lead byte of a double-byte character in a quote",
       bytes(message(1) + "0,1/1,12/31,0:00,23:59:59,\"AB\x82"),
       {2, "record 2: no end marker"}},
      {"cut after the lead byte of a double-byte character in a plain text",
       bytes(message(1) + "0,1/1,12/31,0:00,23:59:59,AB\x82"),
       {2, "record 3: no end marker"}},
      {"cut after the lead byte of a double-byte character in a kind",
       bytes(message(1) + "\x82"),
       {2, "record 2: kind is not a number: \"\xEF\xBF\xBD\""}},
      {"cut after the lead byte of a double-byte character in a comment",
       bytes(message(1) + "7,,,,,\"\x82"),
       {2, "record 2: no end marker"}},
  };
}

// Each fault ends start-up with a report that names the message file (and its
// line where there is one) and says what is wrong, in full: nothing in the
// file cuts the report short.
void expectReport(const RuntimeError& error, const fs::path& file, const Report& report) {
  EXPECT_EQ(error.file(), file);
  EXPECT_EQ(error.line(), report.line);
  EXPECT_EQ(error.cause().rfind(report.cause, 0), 0u) << error.cause();
  const std::string prefix =
      file.string() + (report.line > 0 ? ":" + std::to_string(report.line) : "") + ": ";
  EXPECT_EQ(std::string(error.what()), prefix + error.cause());
  EXPECT_EQ(std::strlen(error.what()), prefix.size() + error.cause().size())
      << "the report holds a NUL";
}

// Start-up in the window object: every fault raises the report before the
// first tick, never anything else and never a hang (the load runs in a child
// with a time limit, as a pipe would block it).
TEST(MessageFileFaults, StartUpEndsWithAClearReport) {
  for (const MessageFault& c : faultCases()) {
    SCOPED_TRACE(c.what);
    AnglerRig rig;
    const fs::path file = rig.folder() / "qelpin.mes";
    c.make(file);
    const ChildRun run = runInChild(
        [&](std::string& report) {
          try {
            rig.start();
            return 3;
          } catch (const RuntimeError& error) {
            report = error.what();
            return error.file() == file ? 0 : 4;
          }
        },
        std::chrono::seconds(10));
    ASSERT_FALSE(run.timedOut) << "start-up hangs";
    ASSERT_EQ(run.status, 0) << run.output;
    // The child showed it ends; now the same load here, for the details.
    try {
      rig.start();
      ADD_FAILURE() << "started";
    } catch (const RuntimeError& error) {
      expectReport(error, file, c.report);
    }
  }
}

// The whole program, through the scenario runner: the same report, and the
// run ends with status 1 before any event is handled.
TEST(MessageFileFaults, TheProgramEndsWithTheReport) {
  for (const MessageFault& c : faultCases()) {
    SCOPED_TRACE(c.what);
    const fs::path folder = test::withDefaultMessages(faults::freshFolder());
    const fs::path file = folder / "qelpin.mes";
    c.make(file);
    const ChildRun run =
        runSimulator(folder, kStartOnly + "tick\nprint state\n", {}, std::chrono::seconds(10));
    ASSERT_FALSE(run.timedOut) << "the program hangs";
    EXPECT_EQ(run.status, 1) << run.output;
    const std::string where =
        file.string() + (c.report.line > 0 ? ":" + std::to_string(c.report.line) : "") + ": ";
    EXPECT_EQ(run.output.rfind("error " + where + c.report.cause, 0), 0u) << run.output;
    EXPECT_EQ(run.output.find("state"), std::string::npos) << "a tick ran";
    EXPECT_EQ(run.output.back(), '\n');
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
  }
}

// A file the program may not read. Root reads every file, so as root the
// program runs as "nobody" for this.
TEST(MessageFileFaults, UnreadableFileIsReported) {
  const fs::path folder = test::withDefaultMessages(faults::freshFolder());
  const fs::path file = folder / "qelpin.mes";
  fs::permissions(file, fs::perms::none);
  const ChildRun run =
      runSimulator(folder, kStartOnly, [&] { return faults::dropToNobody(folder); });
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  if (run.status == 77) GTEST_SKIP() << "cannot run as an unprivileged user here";
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_EQ(run.output, "error " + file.string() + ": cannot be opened: Permission denied\n");
}

// Damage that the field syntax takes in its stride loads, and the odd
// characters reach the ticker, which scrolls on without a glyph for them.
TEST(MessageFileFaults, OddBytesInsideRecordsLoadAndScroll) {
  const struct {
    const char* what;
    std::string bytes;
    std::string firstText;
    std::string endText;
  } cases[] = {
      {"NUL, 0xFF and controls in a quoted text",
       "0,1/1,12/31,0:00,23:59:59,\"A" + std::string(1, '\0') + "\xff\x01\x7f\x1b" + "B\"\r\n" +
           kEnd,
       "A" + std::string(1, '\0') + "\xff\x01\x7f\x1b" + "B", "END"},
      {"a lone lead byte before the closing quote",
       "0,1/1,12/31,0:00,23:59:59,\"AB\x82\"\r\n" + kEnd, "AB\x82", "END"},
      {"the file cut after the lead byte of the end marker's text",
       message(1) + "9,1/1,12/31,0:00,0:00,END\x82", "M1", "END\x82"},
      {"junk after the end marker", message(1) + kEnd + randomBytes(4096, 3), "M1", "END"},
  };
  static const PictureSet pictures = loadPictureSet();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AnglerRig rig(pictures);
    writeFile(rig.folder() / "qelpin.mes", c.bytes);
    rig.start();
    const MessageTable& table = rig.form().messageTable();
    EXPECT_EQ(table.text[0], Text::fromBytes(c.firstText));
    EXPECT_EQ(table.kind[1], MessageTable::kEndMarker);
    EXPECT_EQ(table.text[1], Text::fromBytes(c.endText));
    const Text line = rig.form().MSset();
    EXPECT_NE(line.toBytes().find(c.firstText), std::string::npos) << line.toUtf8();
    for (int i = 0; i < 200; ++i) rig.form().Timer2_Timer();
  }
}

}  // namespace
}  // namespace pelorin
