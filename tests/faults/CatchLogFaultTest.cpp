#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "catchlog/CatchLog.h"
#include "game/FishCatalog.h"
#include "runtime/FieldReader.h"
#include "runtime/RuntimeError.h"
#include "tests/faults/FaultSupport.h"
#include "tests/support/AnglerRig.h"
#include "tests/support/FilledCatalog.h"
#include "tests/support/LandingFight.h"
#include "tests/support/ScratchFolder.h"

namespace pelorin {
namespace {

using faults::ChildRun;
using faults::runInChild;
using faults::runSimulator;
using test::contents;
using test::writeFile;
namespace fs = std::filesystem;
using P = AnglerPhase;

using Record = std::pair<std::int32_t, std::string>;
using Records = std::vector<Record>;

const FishCatalog& catalog() { return test::filledCatalog(); }

// The catch text of a line the program wrote: all after the blank that ends
// the number, without the line end.
std::string catchTextOf(const std::string& line) {
  const std::size_t text = line.find(' ', 1) + 1;
  return line.substr(text, line.size() - text - 2);
}

// A log as the program writes it, with a line of the wide gap and one with
// an index of two digits among them.
struct Log {
  std::string bytes;
  std::vector<std::size_t> ends;  // where each record's line ends
  Records records;
};

Log sampleLog() {
  Log log;
  const std::pair<std::int16_t, DateTime> catches[] = {
      {3, DateTime{Date{2026, 3, 12}, TimeOfDay{14, 5, 0}}},
      {12, DateTime{Date{2026, 3, 13}, TimeOfDay{6, 41, 0}}},
      {0, DateTime{Date{2026, 12, 31}, TimeOfDay{23, 59, 0}}},
      {15, DateTime{Date{2027, 1, 1}, TimeOfDay{0, 0, 0}}},
  };
  for (const auto& [fish, landed] : catches) {
    std::string line =
        catchRecordLine(fish, catalog().names[static_cast<std::size_t>(fish)], landed);
    log.records.emplace_back(fish, catchTextOf(line));
    if (fish == 12) line.insert(line.find(' ', 1) + 1, 10, ' ');
    log.bytes += line;
    log.ends.push_back(log.bytes.size());
  }
  return log;
}

// What the view lists, as records of code page 932 bytes.
Records listed(const HeadlessListBox& list) {
  Records records;
  for (int i = 0; i < list.count(); ++i)
    records.emplace_back(list.item(i).data, list.item(i).text.toBytes());
  return records;
}

Records readDirectly(const fs::path& log) {
  Records records;
  readCatchLog(log, [&](std::int16_t fishIndex, std::string_view catchText) {
    records.emplace_back(fishIndex, std::string(catchText));
  });
  return records;
}

bool startsWith(const Records& records, const Records& prefix) {
  return records.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), records.begin());
}

// Whether the runtime's field reader takes these bytes to their end, record
// by record, with the next record to start on a fresh line.
bool readsToAFreshLine(const std::string& bytes) {
  if (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r') return false;
  FieldReader reader(bytes);
  while (!reader.atEnd()) {
    if (!reader.readInteger() || !reader.readText()) return false;
  }
  return true;
}

constexpr std::int16_t kSeagull = 4;

// The view opened, listed and closed again, then the fight that lands the
// seagull, in the scenario runner's words; the last tick runs the Caught
// step, which appends.
const std::string kViewThenLandTheSeagull =
    "clock 2026-03-12 14:05:00\n"
    "seed 1\n"
    "dblclick 16 100\n"
    "print view\n"
    "click 80 136\n" +
    test::landingScript(kSeagull) +
    "tick\n"
    "print state\n";

// What the runner prints for the bite on the way.
std::string biteSound(const fs::path& folder) {
  return "sound " + (folder / "qelpin.wav").string() + "\n";
}

std::string seagullLine() {
  return catchRecordLine(kSeagull, catalog().names[kSeagull],
                         DateTime{Date{2026, 3, 12}, TimeOfDay{14, 5, 0}});
}

fs::path programFolder() { return test::withDefaultMessages(faults::freshFolder()); }

// The view's lines for a log that lists these records, as the runner prints
// them, from "print view" on.
std::string viewLines(const Records& records) {
  std::string lines = "view open sound=1 selected=-1\n";
  for (std::size_t i = 0; i < records.size(); ++i) {
    lines += "item " + std::to_string(i) + " fish=" + std::to_string(records[i].first) + " " +
             Text::fromBytes(records[i].second).toUtf8() + "\n";
  }
  return lines;
}

// Something other than a file where the log should be. The view opens empty
// and says nothing; the landed fish ends the program with a report that
// names the log; nothing there is changed. A pipe would block both the
// reading and the writing, a device would never end or swallow the record.
TEST(CatchLogFaults, NoFileInPlaceOfTheLog) {
  const struct {
    const char* what;
    void (*make)(const fs::path& log);
    const char* cause;
  } cases[] = {
      {"a folder",
       [](const fs::path& log) {
         fs::create_directory(log);
         writeFile(log / "keep.txt", "kept");
       },
       "cannot be written: is a folder"},
      {"a named pipe", [](const fs::path& log) { ASSERT_EQ(mkfifo(log.c_str(), 0644), 0); },
       "cannot be written: is not a plain file (a pipe or a device)"},
      {"a link to an endless device",
       [](const fs::path& log) { fs::create_symlink("/dev/zero", log); },
       "cannot be written: is not a plain file (a pipe or a device)"},
      {"a link to itself", [](const fs::path& log) { fs::create_symlink("qelpin.dat", log); },
       "cannot be opened for appending: Too many levels of symbolic links"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AnglerRig rig;
    const fs::path log = rig.folder() / "qelpin.dat";
    c.make(log);
    const ChildRun run = runInChild(
        [&](std::string& report) {
          rig.start();
          rig.form().Image1_DblClick();
          if (!rig.controls.list1.visible() || rig.controls.list1.count() != 0) return 10;
          rig.form().Command1_Click();
          test::hookAndLand(rig, kSeagull);
          if (rig.state().nextState != P::Caught) return 13;
          try {
            rig.ticks(1);
            return 11;
          } catch (const RuntimeError& error) {
            report = error.what();
            return error.file() == log ? 0 : 12;
          }
        },
        std::chrono::seconds(10));
    ASSERT_FALSE(run.timedOut) << "hangs";
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, log.string() + ": " + c.cause);
    if (std::error_code error; fs::is_directory(log, error)) {
      EXPECT_EQ(contents(log / "keep.txt"), "kept");
      EXPECT_EQ(std::distance(fs::directory_iterator(log), fs::directory_iterator()), 1);
    }

    // The whole program says the same.
    const fs::path folder = programFolder();
    c.make(folder / "qelpin.dat");
    const ChildRun program =
        runSimulator(folder, kViewThenLandTheSeagull, {}, std::chrono::seconds(10));
    ASSERT_FALSE(program.timedOut) << "the program hangs";
    EXPECT_EQ(program.status, 1);
    EXPECT_EQ(program.output, viewLines({}) + biteSound(folder) + "error " +
                                  (folder / "qelpin.dat").string() + ": " + c.cause + "\n");
  }
}

// A log the program may not write (as root, the program runs as "nobody"
// for this): the view lists it, the landed fish ends the program with the
// report, and the log keeps every byte.
TEST(CatchLogFaults, LogThatMayNotBeWritten) {
  const fs::path folder = programFolder();
  const fs::path log = folder / "qelpin.dat";
  const Log sample = sampleLog();
  writeFile(log, sample.bytes);
  fs::permissions(log, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const ChildRun run =
      runSimulator(folder, kViewThenLandTheSeagull, [&] { return faults::dropToNobody(folder); });
  fs::permissions(log, fs::perms::owner_read | fs::perms::owner_write);
  if (run.status == 77) GTEST_SKIP() << "cannot run as an unprivileged user here";
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, viewLines(sample.records) + biteSound(folder) + "error " + log.string() +
                            ": cannot be opened for appending: Permission denied\n");
  EXPECT_EQ(contents(log), sample.bytes);
}

// The disk is full when a fish lands: the program ends with the report, the
// log keeps its earlier records byte for byte and holds nothing of the new
// one, and once there is room again the next run lists them all and appends.
// The log ends a few bytes short of a page of the memory disk, so the first
// bytes of the record still fit and have to be taken back.
TEST(CatchLogFaults, FullDiskWhenAFishLands) {
  const fs::path folder = programFolder();
  const fs::path log = folder / "qelpin.dat";
  const std::string messages = contents(folder / "qelpin.mes");
  Log sample = sampleLog();
  const std::string first = sample.bytes.substr(0, sample.ends[0]);
  while (sample.bytes.size() + 2 * first.size() < 4096 - 6) {
    sample.bytes += first;
    sample.records.push_back(sample.records[0]);
  }
  // The last record's gap takes up the rest of the page but six bytes.
  std::string wide = first;
  wide.insert(3, 4096 - 6 - sample.bytes.size() - first.size(), ' ');
  sample.bytes += wide;
  sample.records.push_back(sample.records[0]);
  ASSERT_EQ(sample.bytes.size(), 4096u - 6);

  const ChildRun run = runInChild([&](std::string& report) {
    if (faults::mountSmallDisk(folder, 64) != 0) return 77;
    writeFile(folder / "qelpin.mes", messages);
    writeFile(log, sample.bytes);
    faults::fillDisk(folder);
    const ChildRun full = runSimulator(folder, kViewThenLandTheSeagull);
    report += full.output;
    if (full.status != 1) return 10;
    if (contents(log) != sample.bytes) return 11;
    fs::remove(folder / "filler");
    const ChildRun roomy =
        runSimulator(folder, kViewThenLandTheSeagull + "dblclick 16 100\nprint view\n");
    report += "---\n" + roomy.output;
    if (roomy.status != 0) return 12;
    if (contents(log) != sample.bytes + seagullLine()) return 13;
    return 0;
  });
  if (run.status == 77) GTEST_SKIP() << "no memory disk can be mounted here (needs root)";
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string listing = viewLines(sample.records);
  const std::string report =
      "error " + log.string() + ": cannot be written: No space left on device\n";
  const std::size_t split = run.output.find("---\n");
  ASSERT_NE(split, std::string::npos);
  EXPECT_EQ(run.output.substr(0, split), listing + biteSound(folder) + report);
  Records after = sample.records;
  after.emplace_back(kSeagull, catchTextOf(seagullLine()));
  EXPECT_EQ(run.output.substr(split + 4).rfind(listing, 0), 0u);
  EXPECT_NE(run.output.find(viewLines(after), split), std::string::npos) << run.output;
}

// One way to damage the log at a byte position.
struct Damage {
  const char* what;
  std::string (*apply)(std::string bytes, std::size_t at);
};

const Damage kDamages[] = {
    {"cut there", [](std::string b, std::size_t at) { return b.substr(0, at); }},
    {"byte flipped",
     [](std::string b, std::size_t at) {
       b[at] = static_cast<char>(~b[at]);
       return b;
     }},
    {"quote put in", [](std::string b, std::size_t at) { return b.insert(at, 1, '"'); }},
    {"comma put in", [](std::string b, std::size_t at) { return b.insert(at, 1, ','); }},
    {"NUL put in", [](std::string b, std::size_t at) { return b.insert(at, 1, '\0'); }},
    {"CR alone put in", [](std::string b, std::size_t at) { return b.insert(at, 1, '\r'); }},
    {"LF alone put in", [](std::string b, std::size_t at) { return b.insert(at, 1, '\n'); }},
};

// A log damaged at any byte, in any of these ways, still lists every record
// before the damaged one unchanged, through the view and through the reader
// alike, without a word; the next landed fish is appended after the damage
// without touching a byte of it; and where the damage leaves the log
// readable to a fresh line, the appended record reads back as the last one.
TEST(CatchLogFaults, DamageAnywhereKeepsTheRecordsBefore) {
  const Log sample = sampleLog();
  AnglerRig rig;
  const fs::path log = rig.folder() / "qelpin.dat";
  rig.start();
  const std::string appended = catchRecordLine(7, catalog().names[7], rig.clock.reading);
  const Record appendedRecord{7, catchTextOf(appended)};
  for (const Damage& damage : kDamages) {
    for (std::size_t at = 0; at < sample.bytes.size(); ++at) {
      SCOPED_TRACE(std::string(damage.what) + " at byte " + std::to_string(at));
      const std::string damaged = damage.apply(sample.bytes, at);
      std::size_t intact = 0;
      while (sample.ends[intact] <= at) ++intact;
      const Records before(sample.records.begin(), sample.records.begin() + intact);
      writeFile(log, damaged);

      rig.form().Image1_DblClick();
      const Records shown = listed(rig.controls.list1);
      ASSERT_TRUE(startsWith(shown, before)) << testing::PrintToString(damaged);
      Records read;
      ASSERT_NO_THROW(read = readDirectly(log));
      ASSERT_EQ(read, shown);
      rig.form().Command1_Click();

      rig.state().nextState = P::Caught;
      rig.state().fishIndex = 7;
      rig.state().delayTicks = 0;
      ASSERT_NO_THROW(rig.ticks(1));
      ASSERT_EQ(contents(log), damaged + appended);
      rig.form().Image1_DblClick();
      const Records after = listed(rig.controls.list1);
      EXPECT_TRUE(startsWith(after, before)) << testing::PrintToString(damaged);
      if (readsToAFreshLine(damaged)) {
        Records expected = read;
        expected.push_back(appendedRecord);
        EXPECT_EQ(after, expected) << testing::PrintToString(damaged);
      }
      rig.form().Command1_Click();
    }
  }
}

// A log cut at the end of any of its lines, as a crash of an older writer
// or a copy that stopped could leave it, lists the records up to the cut and
// then the next catch.
TEST(CatchLogFaults, LogCutAtALineEndTakesTheNextCatch) {
  const Log sample = sampleLog();
  AnglerRig rig;
  const fs::path log = rig.folder() / "qelpin.dat";
  rig.start();
  for (std::size_t kept = 0; kept <= sample.ends.size(); ++kept) {
    SCOPED_TRACE(kept);
    writeFile(log, sample.bytes.substr(0, kept == 0 ? 0 : sample.ends[kept - 1]));
    rig.state().nextState = P::Caught;
    rig.state().fishIndex = 7;
    rig.state().delayTicks = 0;
    rig.ticks(1);
    rig.form().Image1_DblClick();
    Records expected(sample.records.begin(), sample.records.begin() + kept);
    expected.emplace_back(7,
                          catchTextOf(catchRecordLine(7, catalog().names[7], rig.clock.reading)));
    EXPECT_EQ(listed(rig.controls.list1), expected);
  }
}

}  // namespace
}  // namespace pelorin
