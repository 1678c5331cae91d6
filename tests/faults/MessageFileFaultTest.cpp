#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "front/pictures/PictureAssets.h"
#include "runtime/RuntimeError.h"
#include "tests/faults/FaultSupport.h"
#include "tests/support/AnglerRig.h"
#include "tests/support/MessageFileFailures.h"
#include "tests/support/MessageFiles.h"
#include "tests/support/ScratchFolder.h"
#include "ticker/MessageLoader.h"

namespace pelorin {
namespace {

using faults::ChildRun;
using faults::runInChild;
using faults::runSimulator;
using test::writeFile;
namespace fs = std::filesystem;

const std::string kEnd = "9,1/1,12/31,0:00,23:59:59,\"END\"\r\n";
const std::string kStartOnly = "seed 1\nstart\n";

std::string message(int n) { return test::lines({test::message(n)}); }

// The case's damage in a program folder of its own, in place of the default
// message file.
fs::path damagedFile(const test::MessageFileFailure& c) {
  fs::path file = test::withDefaultMessages(faults::freshFolder()) / "qelpin.mes";
  c.make(file);
  return file;
}

// The loader ends with a report that names the message file (and its line
// where there is one) and says what is wrong, in full: nothing in the file
// cuts the report short. It never hangs: the load runs in a child with a
// time limit first, as a pipe would block it, and then here for the details.
TEST(MessageFileFailures, TheLoaderReportsEach) {
  for (const test::MessageFileFailure& c : test::messageFileFailures()) {
    SCOPED_TRACE(c.what);
    const fs::path file = damagedFile(c);
    const auto load = [&] {
      MessageTable table;
      std::int16_t cursor = 0;
      loadMessageTable(file, table, cursor);
    };
    const ChildRun run = runInChild(
        [&](std::string& report) {
          try {
            load();
            return 3;
          } catch (const RuntimeError& error) {
            report = error.what();
            return 0;
          }
        },
        std::chrono::seconds(10));
    ASSERT_FALSE(run.timedOut) << "the load hangs";
    ASSERT_EQ(run.status, 0) << run.output;
    try {
      load();
      ADD_FAILURE() << "loaded";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.file(), file);
      EXPECT_EQ(error.line(), c.line);
      if (c.whole) {
        EXPECT_EQ(error.cause(), c.cause);
      } else {
        EXPECT_EQ(error.cause().rfind(c.cause, 0), 0u) << error.cause();
      }
      EXPECT_EQ(std::string(error.what()), c.where(file) + error.cause());
      EXPECT_EQ(std::strlen(error.what()), c.where(file).size() + error.cause().size())
          << "the report holds a NUL";
    }
  }
}

// The whole program, through the scenario runner: start-up (here on the
// first tick) ends the run with the same report and status 1, before any
// event is handled.
TEST(MessageFileFailures, TheProgramEndsWithEach) {
  for (const test::MessageFileFailure& c : test::messageFileFailures()) {
    SCOPED_TRACE(c.what);
    const fs::path file = damagedFile(c);
    const ChildRun run =
        runSimulator(file.parent_path(), "clock 2026-03-12 14:05:00\nseed 1\ntick\nprint state\n",
                     {}, std::chrono::seconds(10));
    ASSERT_FALSE(run.timedOut) << "the program hangs";
    EXPECT_EQ(run.status, 1) << run.output;
    if (c.whole) {
      EXPECT_EQ(run.output, "error " + c.where(file) + c.cause + "\n");
    } else {
      EXPECT_EQ(run.output.rfind("error " + c.where(file) + c.cause, 0), 0u) << run.output;
      EXPECT_EQ(run.output.back(), '\n');
      EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    }
  }
}

// A file the program may not read. Root reads every file, so as root the
// program runs as "nobody" for this.
TEST(MessageFileFaults, UnreadableFileIsReported) {
  const fs::path folder = test::withDefaultMessages(faults::nobodysFolder());
  const fs::path file = folder / "qelpin.mes";
  fs::permissions(file, fs::perms::none);
  const ChildRun run = faults::runSimulatorAsNobody(folder, kStartOnly);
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
      {"junk after the end marker", message(1) + kEnd + test::randomBytes(4096, 3), "M1", "END"},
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
