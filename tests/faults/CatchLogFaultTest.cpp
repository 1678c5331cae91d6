#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstddef>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "catchlog/CatchLog.h"
#include "catchlog/CatchTally.h"
#include "game/FishCatalog.h"
#include "runtime/FieldReader.h"
#include "runtime/ProgramFolder.h"
#include "runtime/RuntimeError.h"
#include "tests/faults/FaultSupport.h"
#include "tests/support/AnglerRig.h"
#include "tests/support/FilledCatalog.h"
#include "tests/support/FixedClock.h"
#include "tests/support/LandingFight.h"
#include "tests/support/ReferenceCatchLog.h"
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

// What the reading rules, taken the plain way, list for these bytes.
Records byTheRules(const std::string& bytes) {
  Records records;
  for (const auto& [fishIndex, text] : test::referenceCatchLog(bytes))
    records.emplace_back(fishIndex, text);
  return records;
}

bool startsWith(const Records& records, const Records& prefix) {
  return records.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), records.begin());
}

// What an append puts before its record: CR LF after a last line that lacks
// its line end.
std::string lineEndBefore(const std::string& bytes) {
  return bytes.empty() || bytes.back() == '\n' || bytes.back() == '\r' ? "" : "\r\n";
}

// Whether the runtime's field reader takes these bytes, with the line end that
// an append puts after them, to their end record by record, with the next
// record to start on a fresh line.
bool readsToAFreshLine(std::string bytes) {
  bytes += lineEndBefore(bytes);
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
  const fs::path folder = test::withDefaultMessages(faults::nobodysFolder());
  // A clone under a private home may hold it for its owner only.
  fs::permissions(folder / "qelpin.mes", fs::perms::others_read, fs::perm_options::add);
  const fs::path log = folder / "qelpin.dat";
  const Log sample = sampleLog();
  writeFile(log, sample.bytes);
  fs::permissions(log, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const ChildRun run = faults::runSimulatorAsNobody(folder, kViewThenLandTheSeagull);
  fs::permissions(log, fs::perms::owner_read | fs::perms::owner_write);
  if (run.status == 77) GTEST_SKIP() << "cannot run as an unprivileged user here";
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, viewLines(sample.records) + biteSound(folder) + "error " + log.string() +
                            ": cannot be opened for appending: Permission denied\n");
  EXPECT_EQ(contents(log), sample.bytes);
}

// A log that may be written but not read (mode 0200), for a user who is not
// root (as root the program runs as "nobody" for this): the view lists
// nothing, and each fish landed is added all the same, on a line of its own,
// since the log's last byte cannot be read to see whether it ends a line.
TEST(CatchLogFaults, LogThatMayOnlyBeWrittenTakesEachFish) {
  const fs::path folder = test::withDefaultMessages(faults::nobodysFolder());
  fs::permissions(folder / "qelpin.mes", fs::perms::others_read, fs::perm_options::add);
  const fs::path log = folder / "qelpin.dat";
  const Log sample = sampleLog();
  writeFile(log, sample.bytes);
  const passwd* nobody = getpwnam("nobody");
  if (nobody == nullptr || chown(log.c_str(), nobody->pw_uid, nobody->pw_gid) != 0)
    GTEST_SKIP() << "cannot hand the log to an unprivileged user here";
  fs::permissions(log, fs::perms::owner_write);
  std::string added;
  for (int run = 0; run < 2; ++run) {
    const ChildRun landed = faults::runSimulatorAsNobody(folder, kViewThenLandTheSeagull);
    if (landed.status == 77) GTEST_SKIP() << "cannot run as an unprivileged user here";
    EXPECT_EQ(landed.status, 0) << landed.output;
    EXPECT_EQ(landed.output.rfind(viewLines({}), 0), 0u) << landed.output;
    added += "\r\n" + seagullLine();
  }
  fs::permissions(log, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(contents(log), sample.bytes + added);
  Records expected = sample.records;
  expected.emplace_back(kSeagull, catchTextOf(seagullLine()));
  expected.emplace_back(kSeagull, catchTextOf(seagullLine()));
  EXPECT_EQ(readDirectly(log), expected);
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

// The records of two catches landed at once by two running copies: the one
// whose append fails (a long name) and the one that lands in the middle of
// it (a short name).
constexpr std::int16_t kLongNamed = 10;
constexpr std::int16_t kShortNamed = 11;

std::string lineOf(std::int16_t fish) {
  return catchRecordLine(fish, catalog().names[static_cast<std::size_t>(fish)],
                         DateTime{Date{2026, 3, 12}, TimeOfDay{14, 5, 0}});
}

// An append of `fish` in a process of its own: 0 when it went through, 1 when
// it raised a report naming the log, 3 when another program held the lock
// for all of the wait.
int appendOf(const fs::path& log, std::int16_t fish) {
  test::FixedClock clock(DateTime{Date{2026, 3, 12}, TimeOfDay{14, 5, 0}});
  try {
    const Appended appended =
        appendCatchRecord(log, fish, catalog().names[static_cast<std::size_t>(fish)], clock);
    return appended == Appended::Done ? 0 : 3;
  } catch (const RuntimeError& error) {
    return error.file() == log ? 1 : 2;
  }
}

// Two running copies land a fish at the same moment, and one append fails,
// while the other's lands in the middle of it: it takes back only its own
// bytes, and the other's catch stays. On a full disk the other's short record
// just fits into the room left on the log's last page; under a file size limit
// of its own the failing copy cannot write a byte, and there it also makes
// the log, which it must not remove once the other's record is in it.
TEST(CatchLogFaults, FailedAppendKeepsTheCatchOfAnotherCopy) {
  const Log sample = sampleLog();
  const std::string other = lineOf(kShortNamed);
  std::string nearlyAPage = sample.bytes;
  // The first record's gap takes up the rest.
  nearlyAPage.insert(3, 4096 - other.size() - sample.bytes.size(), ' ');
  ASSERT_EQ(nearlyAPage.size() + other.size(), 4096u);
  const struct {
    const char* what;
    bool fullDisk;
    std::optional<std::string> before;
  } cases[] = {
      {"full disk, the room of one short record", true, nearlyAPage},
      {"file size limit, no log yet", false, std::nullopt},
      {"file size limit, a log", false, sample.bytes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = faults::freshFolder();
    const fs::path log = folder / "qelpin.dat";
    faults::PairRun pair;
    const ChildRun run = runInChild([&](std::string& report) {
      if (c.fullDisk && faults::mountSmallDisk(folder, 64) != 0) return 77;
      if (c.before) writeFile(log, *c.before);
      if (c.fullDisk) faults::fillDisk(folder);
      const auto failing = [&] {
        if (!c.fullDisk) {
          std::signal(SIGXFSZ, SIG_IGN);
          const rlimit none{0, 0};
          if (setrlimit(RLIMIT_FSIZE, &none) != 0) return 77;
        }
        return appendOf(log, kLongNamed);
      };
      const int ran = faults::runWithOtherInBetween(
          folder, failing, [&] { return appendOf(log, kShortNamed); }, pair);
      if (ran != 0) return ran;
      report = std::to_string(pair.held) + " " + std::to_string(pair.other) +
               (pair.otherInBetween ? " in between\n" : " apart\n") +
               (fs::exists(log) ? contents(log) : "(no log)");
      return 0;
    });
    if (run.status == 77) GTEST_SKIP() << "no memory disk or held opening here (needs root)";
    ASSERT_EQ(run.status, 0);
    // The failing append reported, the other went through, in the middle of it.
    EXPECT_EQ(run.output, "1 0 in between\n" + c.before.value_or("") + other);
  }
}

// An append waits a short while for the lock another program holds, and adds
// its record when the lock is let go within that time. Held longer, by a copy
// of the program stopped in the middle of its append (Ctrl-Z) or by another
// program (`flock -x qelpin.dat sleep 400`), the append gives up after the
// wait, writes nothing and says so; the next one goes through once the lock
// is free.
TEST(CatchLogFaults, AppendWaitsForTheLockAShortWhileOnly) {
  const Log sample = sampleLog();
  const fs::path log = faults::freshFolder() / "qelpin.dat";
  writeFile(log, sample.bytes);
  // A holder that lets go soon.
  {
    const int holder = open(log.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    const pid_t child = fork();
    if (child == 0) std::_Exit(appendOf(log, kShortNamed));
    std::this_thread::sleep_for(kLockWait / 4);
    const std::string meanwhile = contents(log);
    // Let go for the child too, which has the holder's descriptor as well.
    flock(holder, LOCK_UN);
    close(holder);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(meanwhile, sample.bytes);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(contents(log), sample.bytes + lineOf(kShortNamed));
  }
  writeFile(log, sample.bytes);
  // A holder that stopped with the lock.
  const pid_t stopped = fork();
  if (stopped == 0) {
    const int fd = open(log.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || flock(fd, LOCK_EX) != 0) std::_Exit(1);
    raise(SIGSTOP);
    std::_Exit(0);
  }
  int stop = 0;
  ASSERT_EQ(waitpid(stopped, &stop, WUNTRACED), stopped);
  ASSERT_TRUE(WIFSTOPPED(stop));
  const ChildRun run = runInChild([&](std::string&) { return appendOf(log, kShortNamed); },
                                  std::chrono::seconds(10));
  kill(stopped, SIGKILL);
  waitpid(stopped, nullptr, 0);
  EXPECT_FALSE(run.timedOut) << "the append waited for the stopped holder";
  EXPECT_EQ(run.status, 3);
  EXPECT_LT(run.seconds, 3 * std::chrono::duration<double>(kLockWait).count() + 0.5);
  EXPECT_EQ(contents(log), sample.bytes);
  // Let go: the next append goes through.
  EXPECT_EQ(appendOf(log, kShortNamed), 0);
  EXPECT_EQ(contents(log), sample.bytes + lineOf(kShortNamed));
  std::cout << "[ MEASURED ] an append gave up on a held lock after " << run.seconds << " s\n";
}

// The whole program lands a fish while another program holds the log's lock
// for as long as it likes (`flock -x qelpin.dat sleep 60`): it plays on, and
// at its end tells the record that could not be written; a fish landed after
// the lock is let go is written at once.
TEST(CatchLogFaults, ProgramPlaysOnWhileAnotherProgramHoldsTheLock) {
  const fs::path folder = programFolder();
  const fs::path log = folder / "qelpin.dat";
  writeFile(log, "");
  const pid_t holder = fork();
  if (holder == 0) {
    // A group of its own, so that flock and its sleep, which holds the lock
    // too, end together.
    setpgid(0, 0);
    execlp("flock", "flock", "-x", log.c_str(), "sleep", "60", static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  setpgid(holder, holder);
  // Held once flock has started its command.
  bool held = false;
  for (int n = 0; n < 100 && !held; ++n) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const int probe = open(log.c_str(), O_RDONLY | O_CLOEXEC);
    held = flock(probe, LOCK_EX | LOCK_NB) != 0;
    close(probe);
  }
  if (!held) {
    kill(-holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    GTEST_SKIP() << "flock(1) could not take the lock here";
  }
  const ChildRun run = runSimulator(folder, kViewThenLandTheSeagull + "tick 50\nprint state\n", {},
                                    std::chrono::seconds(20));
  kill(-holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  ASSERT_FALSE(run.timedOut) << "the program waited for the lock";
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_LT(run.seconds, 5.0);
  EXPECT_NE(
      run.output.find(
          "pelorin-sim: " + log.string() + ": not written, as another program holds its lock: \"" +
          Text::fromBytes(seagullLine().substr(0, seagullLine().size() - 2)).toUtf8() + "\"\n"),
      std::string::npos)
      << run.output;
  EXPECT_EQ(contents(log), "");
  const ChildRun free = runSimulator(folder, kViewThenLandTheSeagull);
  EXPECT_EQ(free.status, 0) << free.output;
  EXPECT_EQ(contents(log), seagullLine());
}

// A huge log that is mostly a hole (a sparse file reads as NUL bytes there):
// opening the view costs about what an empty log costs, in memory and in time,
// since the listing ends at the damage and nothing after it is read. A stray
// quote before the hole opens a text, and a record's number before it starts
// one, that would run on into the hole: each is damage once it is longer than
// any catch's text, long before the hole ends.
TEST(CatchLogFaults, HugeLogWithAHoleCostsLittleToOpen) {
  constexpr std::uint64_t kGigabyte = std::uint64_t{1} << 30;
  const Log sample = sampleLog();
  const struct {
    const char* what;
    std::string head;
    std::uint64_t hole;
    std::string tail;
    Records listed;
  } cases[] = {
      {"the hole first", "", 3 * kGigabyte, sample.bytes, {}},
      {"records, then the hole", sample.bytes, 3 * kGigabyte, sample.bytes, sample.records},
      {"records, then a stray quote before the hole", sample.bytes + " 3 \"03/12 14:05 ",
       kGigabyte / 2, sample.bytes, sample.records},
      {"records, then one that never ends", sample.bytes + " 1 ", kGigabyte / 4, "",
       sample.records},
  };
  const std::string openTheView = "dblclick 16 100\nprint view\n";
  const ChildRun base = runSimulator(programFolder(), openTheView);
  ASSERT_EQ(base.status, 0) << base.output;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = programFolder();
    const fs::path log = folder / "qelpin.dat";
    writeFile(log, c.head);
    fs::resize_file(log, c.head.size() + c.hole);
    std::ofstream(log, std::ios::binary | std::ios::app) << c.tail;
    const ChildRun run = runSimulator(folder, openTheView, {}, std::chrono::seconds(120));
    fs::remove(log);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, viewLines(c.listed));
    EXPECT_LT(run.peakKilobytes, base.peakKilobytes + 16 * 1024)
        << "an empty log: " << base.peakKilobytes << " kB";
    EXPECT_LT(run.seconds, base.seconds + 1.0) << "an empty log: " << base.seconds << " s";
    std::cout << "[ MEASURED ] " << c.what << ", " << (c.head.size() + c.hole) / (1 << 20)
              << " MB: " << run.peakKilobytes << " kB at most, " << run.seconds
              << " s; an empty log " << base.peakKilobytes << " kB, " << base.seconds << " s\n";
  }
}

// What the album's count of a log gives, and the memory it took beyond what
// the process held before, counted in a process of its own.
struct Counted {
  ChildRun run;
  int catches = -1;
  int kinds = -1;
  long grewKilobytes = -1;
};

// A figure of /proc/self/status, in kilobytes.
long statusFigure(const char* name) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(name, 0) == 0) return std::stol(line.substr(std::string(name).size()));
  }
  return 0;
}

Counted countInAChild(const fs::path& log, const std::function<int()>& prepare = {}) {
  Counted counted;
  counted.run = runInChild([&](std::string& report) {
    if (prepare) {
      if (const int prepared = prepare(); prepared != 0) return prepared;
    }
    // A child starts out with its parent's pages: what it grew by is its own.
    const long before = statusFigure("VmRSS:");
    const CatchTally tally = tallyCatchLog(log, FishCatalog::kSize);
    report = std::to_string(tally.catches) + " " + std::to_string(tally.kindsFound()) + " " +
             std::to_string(statusFigure("VmHWM:") - before);
    return 0;
  });
  std::istringstream(counted.run.output) >> counted.catches >> counted.kinds >>
      counted.grewKilobytes;
  return counted;
}

// The album counts a log with a record that never ends (a quarter of a
// gigabyte of NUL bytes after its number) as the view lists it, up to that
// record, for about what an empty log costs.
TEST(CatchLogFaults, AlbumCountOfARecordThatNeverEndsCostsLittle) {
  const Log sample = sampleLog();
  const fs::path folder = faults::freshFolder();
  const fs::path empty = folder / "empty.dat";
  writeFile(empty, "");
  const fs::path log = folder / "qelpin.dat";
  writeFile(log, sample.bytes + " 1 ");
  fs::resize_file(log, sample.bytes.size() + 3 + (std::uint64_t{1} << 28));
  const Counted base = countInAChild(empty);
  const Counted huge = countInAChild(log);
  fs::remove(log);
  ASSERT_EQ(base.run.status, 0) << base.run.output;
  ASSERT_EQ(huge.run.status, 0) << huge.run.output;
  EXPECT_EQ(huge.catches, static_cast<int>(sample.records.size()));
  EXPECT_EQ(huge.kinds, 4);
  EXPECT_LT(huge.grewKilobytes, base.grewKilobytes + 16 * 1024)
      << "an empty log: " << base.grewKilobytes << " kB";
  EXPECT_LT(huge.run.seconds, base.run.seconds + 1.0);
  std::cout << "[ MEASURED ] the album's count, a record that never ends, 256 MB: "
            << huge.grewKilobytes << " kB more at most, " << huge.run.seconds << " s; an empty log "
            << base.grewKilobytes << " kB, " << base.run.seconds << " s\n";
}

// Memory that runs out while the log is read ends the album's count as it
// ends the view's listing: with what was counted, without a word, never
// with the program. The process may take barely more memory than it holds,
// less than a piece of the log.
TEST(CatchLogFaults, MemoryRunningOutEndsTheCountQuietly) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's own memory needs more room than the limit leaves";
#endif
  const fs::path log = faults::freshFolder() / "qelpin.dat";
  writeFile(log, sampleLog().bytes);
  const Counted counted = countInAChild(log, [] {
    const long kilobytes = statusFigure("VmSize:");
    if (kilobytes == 0) return 77;
    // Less room than one piece of the log takes.
    const rlimit room{static_cast<rlim_t>(kilobytes + 512) * 1024,
                      static_cast<rlim_t>(kilobytes + 512) * 1024};
    return setrlimit(RLIMIT_AS, &room) == 0 ? 0 : 77;
  });
  if (counted.run.status == 77) GTEST_SKIP() << "no memory limit can be set here";
  EXPECT_EQ(counted.run.status, 0) << counted.run.output;
  // The first piece of the log finds no room: nothing is counted.
  EXPECT_EQ(counted.catches, 0) << counted.run.output;
}

// The user's folder for the log cannot be made (a home that may not be
// written, as "nobody" finds it; a file in the way): at start-up that is
// told at once with the path and the cause, and the first catch's report
// names the log, the folder that could not be made and why. A log or a
// folder that "nobody" may not write is told at start-up too; nothing there
// is made or changed.
TEST(CatchLogFaults, UnwritableLogIsToldAtStartUpAndAtTheFirstCatch) {
  const fs::path place = faults::nobodysFolder();
  const fs::path share = place / "share";
  fs::create_directory(share);
  test::withDefaultMessages(share);
  fs::permissions(share / "qelpin.mes", fs::perms::others_read, fs::perm_options::add);
  fs::create_directory(place / "locked");
  fs::permissions(place / "locked",
                  fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  writeFile(place / "file", "x");
  fs::create_directory(place / "readonly");
  writeFile(place / "readonly" / "qelpin.dat", sampleLog().bytes);
  fs::permissions(place / "readonly" / "qelpin.dat",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  const std::string cannotOpen = ": cannot be opened for appending: ";
  const struct {
    const char* what;
    bool asNobody;
    fs::path folder;
    bool makesFolder;
    std::string problem;
    bool landsAFish;
  } cases[] = {
      {"a home that may not be written", true, place / "locked/.local/share/pelorin", true,
       "cannot make the folder " + (place / "locked/.local").string() + ": Permission denied",
       true},
      {"a file in the way", false, place / "file/pelorin", true,
       "cannot make the folder " + (place / "file/pelorin").string() + ": " +
           (place / "file").string() + " is a file, not a folder",
       true},
      {"a folder that may not be written", true, place / "locked", false, "Permission denied",
       false},
      {"a log that may not be written", true, place / "readonly", false, "Permission denied",
       false},
  };
  catalog();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ProgramFolder folder{c.folder, share, share, c.makesFolder};
    const ChildRun run = runInChild([&](std::string& report) {
      if (c.asNobody && faults::dropToNobody(place) != 0) return 77;
      report = catchLogProblem(folder).value_or("(none)") + "\n";
      if (!c.landsAFish) return 0;
      HeadlessToolkit controls;
      test::FixedClock clock;
      RandomSource random;
      const PictureSet pictures;
      Form1 form(controls.toolkit(), Runtime{clock, random, folder}, pictures);
      form.Form_Load();
      form.anglerState().nextState = P::Caught;
      form.anglerState().fishIndex = 3;
      form.anglerState().delayTicks = 0;
      try {
        form.Timer1_Timer();
        report += "(no report)";
      } catch (const RuntimeError& error) {
        report += error.what();
      }
      return 0;
    });
    if (run.status == 77) GTEST_SKIP() << "cannot run as an unprivileged user here";
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string problem = folder.catchLog().string() + cannotOpen + c.problem;
    EXPECT_EQ(run.output, problem + "\n" + (c.landsAFish ? problem : ""));
  }
  EXPECT_EQ(contents(place / "readonly" / "qelpin.dat"), sampleLog().bytes);
  EXPECT_TRUE(fs::is_empty(place / "locked"));
  EXPECT_TRUE(fs::is_regular_file(place / "file"));
}

// One way to damage the log at a byte position.
struct Damage {
  const char* what;
  std::string (*apply)(std::string bytes, std::size_t at);
};

const Damage kDamages[] = {
    // NOLINTNEXTLINE(performance-unnecessary-value-param): every damage has the same type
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
// alike, without a word, and exactly what the reading rules give; the next landed fish is appended
// after the damage without touching a byte of it, on a line of its own; and where the damage leaves
// the log readable to a fresh line, the appended record reads back as the last one.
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
      const Records before(sample.records.begin(),
                           sample.records.begin() + static_cast<std::ptrdiff_t>(intact));
      writeFile(log, damaged);

      rig.form().Image1_DblClick();
      const Records shown = listed(rig.controls.list1);
      ASSERT_TRUE(startsWith(shown, before)) << testing::PrintToString(damaged);
      ASSERT_EQ(shown, byTheRules(damaged)) << testing::PrintToString(damaged);
      Records read;
      ASSERT_NO_THROW(read = readDirectly(log));
      ASSERT_EQ(read, shown);
      rig.form().Command1_Click();

      rig.state().nextState = P::Caught;
      rig.state().fishIndex = 7;
      rig.state().delayTicks = 0;
      ASSERT_NO_THROW(rig.ticks(1));
      ASSERT_EQ(contents(log), damaged + lineEndBefore(damaged) + appended);
      rig.form().Image1_DblClick();
      const Records after = listed(rig.controls.list1);
      EXPECT_TRUE(startsWith(after, before)) << testing::PrintToString(damaged);
      EXPECT_EQ(after, byTheRules(contents(log))) << testing::PrintToString(damaged);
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
    Records expected(sample.records.begin(),
                     sample.records.begin() + static_cast<std::ptrdiff_t>(kept));
    expected.emplace_back(7,
                          catchTextOf(catchRecordLine(7, catalog().names[7], rig.clock.reading)));
    EXPECT_EQ(listed(rig.controls.list1), expected);
  }
}

}  // namespace
}  // namespace pelorin
