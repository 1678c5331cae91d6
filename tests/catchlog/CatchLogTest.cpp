#include <gtest/gtest.h>
#ifndef _WIN32
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "catchlog/CatchLog.h"
#include "game/FishCatalog.h"
#include "runtime/RuntimeError.h"
#include "tests/support/FilledCatalog.h"
#include "tests/support/FixedClock.h"
#include "tests/support/ReferenceCatchLog.h"
#include "tests/support/TestFolder.h"

namespace pelorin {
namespace {

namespace fs = std::filesystem;

using test::contents;
using test::FixedClock;
using test::writeFile;
using Record = std::pair<std::int16_t, std::string>;
using Records = std::vector<Record>;

const FishCatalog& catalog() { return test::filledCatalog(); }

// Code page 932 bytes of two names, spelled out so that the encoder is tested too.
const std::string kTaiyakiKun = "\x82\xbd\x82\xa2\x82\xe2\x82\xab\x82\xad\x82\xf1";  // たいやきくん
const std::string kWaraNingyou = "\x83\x8f\x83\x89\x90\x6c\x8c\x60";                 // ワラ人形
const std::string kKurione = "\x83\x4e\x83\x8a\x83\x49\x83\x6c";                     // クリオネ

fs::path freshFolder() { return test::testFolder("catchlog-"); }

Records readAll(const fs::path& file) {
  Records records;
  readCatchLog(file, [&](std::int16_t fishIndex, std::string_view catchText) {
    records.emplace_back(fishIndex, std::string(catchText));
  });
  return records;
}

// The same reading from memory, in pieces of `pieceSize` bytes.
Records readInPieces(std::string_view bytes, std::size_t pieceSize) {
  Records records;
  readCatchLog(
      [bytes](std::uint64_t offset, char* into, std::size_t size) {
        const std::string_view piece =
            bytes.substr(std::min<std::size_t>(offset, bytes.size()), size);
        std::copy(piece.begin(), piece.end(), into);
        return piece.size();
      },
      [&](std::int16_t fishIndex, std::string_view catchText) {
        records.emplace_back(fishIndex, std::string(catchText));
      },
      pieceSize);
  return records;
}

// The files this process holds open. Windows has no /proc, and under Wine it
// lists Wine's own files, which come and go with its threads: the count is a
// check of the Linux build, whose reading code is the same.
int openFileCount() {
#ifdef _WIN32
  return 0;
#else
  return static_cast<int>(
      std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
#endif
}

// The first catch makes the log with one line; the next is added below it;
// both lines are exactly a blank, the index, a blank, the time through the
// minute with a closing blank, the name, CR LF; and both read back as written.
TEST(CatchLog, AppendWritesExactBytesAndReadsBack) {
  const fs::path log = freshFolder() / "qelpin.dat";
  FixedClock clock;
  clock.reading = DateTime{Date{2026, 3, 12}, TimeOfDay{14, 5, 59}};
  ASSERT_EQ(appendCatchRecord(log, 3, catalog().names[3], clock), Appended::Done);
  const std::string first = " 3 03/12 14:05 " + kTaiyakiKun + "\r\n";
  EXPECT_EQ(contents(log), first);

  clock.reading = DateTime{Date{2027, 1, 2}, TimeOfDay{0, 0, 0}};
  ASSERT_EQ(appendCatchRecord(log, 12, catalog().names[12], clock), Appended::Done);
  EXPECT_EQ(contents(log), first + " 12 01/02 00:00 " + kWaraNingyou + "\r\n");

  EXPECT_EQ(readAll(log),
            (Records{{3, "03/12 14:05 " + kTaiyakiKun}, {12, "01/02 00:00 " + kWaraNingyou}}));
}

// Every fish's record reads back as the index and text it was written with.
TEST(CatchLog, EveryFishRoundTrips) {
  const fs::path log = freshFolder() / "qelpin.dat";
  FixedClock clock;
  Records written;
  for (std::int16_t fish = 0; fish < FishCatalog::kSize; ++fish) {
    clock.reading = DateTime{Date{2026, 12, 31}, TimeOfDay{23, fish, 0}};
    ASSERT_EQ(appendCatchRecord(log, fish, catalog().names[static_cast<std::size_t>(fish)], clock),
              Appended::Done);
    const std::string line =
        catchRecordLine(fish, catalog().names[static_cast<std::size_t>(fish)], clock.reading);
    written.emplace_back(fish,
                         line.substr(line.find(' ', 1) + 1, line.size() - line.find(' ', 1) - 3));
  }
  EXPECT_EQ(readAll(log), written);
}

struct ReadCase {
  const char* what;
  std::optional<std::string> bytes;  // no file at all when empty
  Records expected;
};

const std::string kA = " 3 03/12 14:05 A\r\n";
const std::string kB = " 12 11/30 06:41 B\r\n";

// What a log written or edited in any of these ways delivers. Each time the
// reading ends, no file is left open.
TEST(CatchLog, ReadingRules) {
  const std::string wideA = " 3           03/12 14:05 A\r\n";
  const std::string wideB = " 12          11/30 06:41 B\r\n";
  const Records both{{3, "03/12 14:05 A"}, {12, "11/30 06:41 B"}};
  const std::vector<ReadCase> cases = {
      {"no file", std::nullopt, {}},
      {"empty file", "", {}},
      {"two lines", kA + kB, both},
      {"wide gap", wideA + wideB, both},
      {"gaps mixed", wideA + kB, both},
      {"gaps mixed the other way", kA + wideB, both},
      {"tabs and blanks in the gap", " 3 \t  03/12 14:05 A\r\n" + kB, both},
      {"no blank before the number", "3 03/12 14:05 A\r\n" + kB, both},
      {"ends right after a number", kA + " 12", {{3, "03/12 14:05 A"}}},
      {"ends after a number and a blank", kA + " 12 ", {{3, "03/12 14:05 A"}}},
      {"ends after a number and its line end", kA + " 12\r\n", {{3, "03/12 14:05 A"}}},
      {"empty line at the end", kA + kB + "\r\n", both},
      {"blanks at the end", kA + kB + "   ", both},
      {"last line without its line end", kA + " 12 11/30 06:41 B", both},
      {"line feeds only", " 3 03/12 14:05 A\n 12 11/30 06:41 B\n", both},
      {"a word for a number", kA + "x2 11/30 06:41 B\r\n" + kB, {{3, "03/12 14:05 A"}}},
      {"a number too large", kA + " 40000 11/30 06:41 B\r\n" + kB, {{3, "03/12 14:05 A"}}},
      {"numbers outside the catalog",
       "-1 01/01 00:00 X\r\n 99 01/01 00:01 Y\r\n",
       {{-1, "01/01 00:00 X"}, {99, "01/01 00:01 Y"}}},
      {"a comma cuts the text, and the rest is no number",
       " 3 03/12 a,b\r\n" + kB,
       {{3, "03/12 a"}}},
      {"a comma cuts the text, and the rest is a number",
       " 3 03/12 a, 7 \r\n" + kB,
       {{3, "03/12 a"}, {7, "12 11/30 06:41 B"}}},
      {"quoted text keeps its comma",
       " 3 \"03/12, a\"\r\n" + kB,
       {{3, "03/12, a"}, {12, "11/30 06:41 B"}}},
      {"a number alone on its line takes the next line", " 5\r\n" + kA, {{5, "3 03/12 14:05 A"}}},
      {"an empty line between records", kA + "\r\n" + kB, both},
      {"empty lines before the first record", "\r\n\r\n\n" + kA + kB, both},
      {"a line of blanks and tabs between records", kA + "  \t \r\n" + kB, both},
      {"empty lines of each line end", kA + "\r\r\n\n\n\r" + kB, both},
      {"an empty line, then damage",
       kA + "\r\n" + "x2 11/30 06:41 B\r\n" + kB,
       {{3, "03/12 14:05 A"}}},
      {"a byte order mark", "\xEF\xBB\xBF" + kA + kB, both},
      {"a byte order mark alone", "\xEF\xBB\xBF", {}},
      {"a byte order mark, then an empty line", "\xEF\xBB\xBF\r\n" + kA + kB, both},
      {"a byte order mark not at the start is damage",
       kA + "\xEF\xBB\xBF" + kB,
       {{3, "03/12 14:05 A"}}},
      {"a quoted number at the bottom of the range", "\"-32768\",A\r\n", {{-32768, "A"}}},
      {"a quoted number below it", kA + "\"-32769\",A\r\n" + kB, {{3, "03/12 14:05 A"}}},
      {"a number alone on its line at the top of the range", " 32767\r\nA\r\n", {{32767, "A"}}},
      {"a number alone on its line above it", kA + " 32768\r\nA\r\n" + kB, {{3, "03/12 14:05 A"}}},
      {"a plus and a minus sign, quoted", "\"+-5\",A\r\n", {{-5, "A"}}},
      {"a text in UTF-8",
       " 7 03/12 14:05 \xE3\x82\xAF\xE3\x83\xAA\xE3\x82\xAA\xE3\x83\x8D\r\n",
       {{7, "03/12 14:05 " + kKurione}}},
      {"UTF-8 and code page 932 lines mixed",
       "\xEF\xBB\xBF 7 03/12 14:05 \xE3\x82\xAF\xE3\x83\xAA\xE3\x82\xAA\xE3\x83\x8D\r\n 3 03/12 "
       "14:06 " +
           kTaiyakiKun + "\r\n",
       {{7, "03/12 14:05 " + kKurione}, {3, "03/12 14:06 " + kTaiyakiKun}}},
      {"a character that code page 932 cannot hold",
       " 7 03/12 14:05 \xF0\x9F\x90\x9F\r\n",
       {{7, "03/12 14:05 ?"}}},
      {"broken UTF-8 reads as code page 932",
       " 7 03/12 14:05 \xE3\x82\r\n",
       {{7, "03/12 14:05 \xE3\x82"}}},
  };
  const fs::path folder = freshFolder();
  for (const ReadCase& c : cases) {
    const fs::path log = folder / "qelpin.dat";
    fs::remove(log);
    if (c.bytes) writeFile(log, *c.bytes);
    const int filesBefore = openFileCount();
    EXPECT_EQ(readAll(log), c.expected) << c.what;
    EXPECT_EQ(openFileCount(), filesBefore) << c.what;
  }
}

// A text longer than any catch's, by kLongestCatchText, is damage: the
// listing ends before it, as at any line it cannot read, however the text is
// written and in pieces of any size; one of exactly that length is listed.
TEST(CatchLog, ATextLongerThanAnyCatchIsDamage) {
  const std::string atTheBound(kLongestCatchText, 'A');
  const std::string pastIt(kLongestCatchText + 1, 'A');
  const std::string half(kLongestCatchText / 2, 'A');
  const std::string utf8AtTheBound = std::string(kLongestCatchText - 3, 'A') + "\xE3\x82\xAF";
  const Record a{3, "03/12 14:05 A"};
  const Record b{12, "11/30 06:41 B"};
  const struct {
    const char* what;
    std::string line;
    Records expected;
  } cases[] = {
      {"plain, at the bound", " 3 " + atTheBound + "\r\n", {a, {3, atTheBound}, b}},
      {"plain, past it", " 3 " + pastIt + "\r\n", {a}},
      {"plain, at the bound with the next line run on", " 3 " + atTheBound, {a}},
      {"quoted, at the bound", " 3 \"" + atTheBound + "\"\r\n", {a, {3, atTheBound}, b}},
      {"quoted, past it", " 3 \"" + pastIt + "\"\r\n", {a}},
      {"quoted across a line end, past it", " 3 \"" + half + "\r\n" + half + "\"\r\n", {a}},
      {"UTF-8, at the bound",
       " 3 " + utf8AtTheBound + "\r\n",
       {a, {3, std::string(kLongestCatchText - 3, 'A') + "\x83\x4e"}, b}},
      {"NUL bytes that never end a line", " 1 " + std::string(4 * kLongestCatchText, '\0'), {a}},
  };
  const fs::path log = freshFolder() / "qelpin.dat";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bytes = kA + c.line + kB;
    writeFile(log, bytes);
    EXPECT_EQ(readAll(log), c.expected);
    for (const std::size_t pieceSize : {1, 2, 7, 64, 300}) {
      EXPECT_EQ(readInPieces(bytes, pieceSize), c.expected) << "in pieces of " << pieceSize;
    }
    EXPECT_EQ(test::referenceCatchLog(bytes), c.expected);
  }
}

TEST(CatchLog, FolderInsteadOfLogReadsAsNothing) {
  const fs::path log = freshFolder() / "qelpin.dat";
  fs::create_directory(log);
  EXPECT_EQ(readAll(log), Records{});
}

// A log cut off after a number lists what came before, and the next catch can
// still be added to it, on a line of its own.
TEST(CatchLog, AppendWorksAfterADamagedRead) {
  const fs::path log = freshFolder() / "qelpin.dat";
  writeFile(log, kA + " 12");
  EXPECT_EQ(readAll(log), (Records{{3, "03/12 14:05 A"}}));
  FixedClock clock;
  clock.reading = DateTime{Date{2026, 3, 12}, TimeOfDay{14, 6, 0}};
  ASSERT_EQ(appendCatchRecord(log, 3, catalog().names[3], clock), Appended::Done);
  EXPECT_EQ(contents(log), kA + " 12\r\n 3 03/12 14:06 " + kTaiyakiKun + "\r\n");
}

// A last line without its line end, as an editor may save it, is ended
// before the next record, which then reads back as a record of its own. A
// last line that ends in CR or LF alone is left so.
TEST(CatchLog, AppendEndsAnUnendedLastLineFirst) {
  const fs::path folder = freshFolder();
  FixedClock clock;
  clock.reading = DateTime{Date{2026, 3, 12}, TimeOfDay{14, 6, 0}};
  const std::string record = " 3 03/12 14:06 " + kTaiyakiKun + "\r\n";
  const Record appended{3, "03/12 14:06 " + kTaiyakiKun};
  const struct {
    std::string before;
    std::string after;
  } cases[] = {
      {"", record},
      {kA, kA + record},
      {" 3 03/12 14:05 A", kA + record},
      {" 3 03/12 14:05 A\n", " 3 03/12 14:05 A\n" + record},
      {" 3 03/12 14:05 A\r", " 3 03/12 14:05 A\r" + record},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.before));
    const fs::path log = folder / "qelpin.dat";
    writeFile(log, c.before);
    ASSERT_EQ(appendCatchRecord(log, 3, catalog().names[3], clock), Appended::Done);
    EXPECT_EQ(contents(log), c.after);
    Records expected = c.before.empty() ? Records{} : Records{{3, "03/12 14:05 A"}};
    expected.push_back(appended);
    EXPECT_EQ(readAll(log), expected);
  }
}

// The records of a log are read the same by the catch log, in pieces of any
// size, and by the plain rules over the whole log, for many logs built from
// the bytes that matter.
// An import adds what the other log reads as, up to its first damaged
// record, after the records already there (a last line left unended is ended
// first), in code page 932 also when the other was saved in UTF-8; a log
// with nothing to read leaves the log as it was, made or not.
TEST(CatchLog, ImportAddsTheOtherLogsRecordsAfterItsOwn) {
  const fs::path folder = freshFolder();
  const fs::path log = folder / "qelpin.dat";
  const fs::path other = folder / "desktop.dat";
  const std::string mine = " 3 03/12 14:05 " + kTaiyakiKun;  // no line end
  writeFile(log, mine);
  writeFile(other, "\xEF\xBB\xBF 12 01/04 15:07 " + kWaraNingyou + "\r\n" +
                       " 7 01/05 09:00 \xE3\x82\xAF\xE3\x83\xAA\xE3\x82\xAA\xE3\x83\x8D\n" +
                       " x damaged\r\n 1 01/06 10:00 after the damage\r\n");
  EXPECT_EQ(importCatchLog(log, other), 2);
  EXPECT_EQ(contents(log), mine + "\r\n 12 01/04 15:07 " + kWaraNingyou + "\r\n 7 01/05 09:00 " +
                               kKurione + "\r\n");
  EXPECT_EQ(readAll(log), (Records{{3, "03/12 14:05 " + kTaiyakiKun},
                                   {12, "01/04 15:07 " + kWaraNingyou},
                                   {7, "01/05 09:00 " + kKurione}}));

  const fs::path none = folder / "none";
  fs::create_directories(none);
  writeFile(other, " word where the number goes\r\n");
  EXPECT_EQ(importCatchLog(none / "qelpin.dat", other), 0);
  EXPECT_EQ(importCatchLog(none / "qelpin.dat", folder / "missing.dat"), 0);
  EXPECT_FALSE(fs::exists(none / "qelpin.dat"));
}

TEST(CatchLog, ReadsLikeTheRulesInPiecesOfAnySize) {
  const std::vector<std::string> pieces = {" ",
                                           " ",
                                           "\t",
                                           "3",
                                           "12",
                                           "-",
                                           "+",
                                           "0",
                                           "99999",
                                           ",",
                                           "\"",
                                           "\r\n",
                                           "\r\n",
                                           "\n",
                                           "\r",
                                           "03/12 14:05 ",
                                           kTaiyakiKun,
                                           "x",
                                           "\xEF\xBB\xBF",
                                           "\xE3\x82\xAF",
                                           "\xE3\x82",
                                           "\xEF",
                                           "\x82"};
  const fs::path log = freshFolder() / "qelpin.dat";
  std::mt19937 random(2026);
  for (int round = 0; round < 3000; ++round) {
    std::string bytes = random() % 8 == 0 ? "\xEF\xBB\xBF" : "";
    const int records = static_cast<int>(random() % 6);
    for (int r = 0; r < records; ++r) {
      if (random() % 3 != 0) {
        bytes += ' ';
        bytes += std::to_string(random() % 16);
        bytes += ' ';
        bytes.append(random() % 12, ' ');
        bytes += "03/12 14:05 A\r\n";
      } else {
        for (int p = static_cast<int>(random() % 7); p >= 0; --p)
          bytes += pieces[random() % pieces.size()];
      }
    }
    const Records expected = test::referenceCatchLog(bytes);
    writeFile(log, bytes);
    ASSERT_EQ(readAll(log), expected) << testing::PrintToString(bytes);
    const std::size_t pieceSize = 1 + random() % 9;
    ASSERT_EQ(readInPieces(bytes, pieceSize), expected)
        << testing::PrintToString(bytes) << " in pieces of " << pieceSize;
  }
}

// A text is taken for UTF-8 exactly when it is well-formed UTF-8 beyond
// ASCII: at each end of every range of lead and second bytes, and for the
// overlong forms, the surrogates and what lies beyond U+10FFFF.
TEST(CatchLog, TellsUtf8FromCodePage932AtEveryBound) {
  const struct {
    std::string text;
    bool utf8;
  } cases[] = {
      {"\xC2\x80", true},          {"\xDF\xBF", true},
      {"\xC1\xBF", false},         {"\xE0\xA0\x80", true},
      {"\xE0\x9F\xBF", false},     {"\xED\x9F\xBF", true},
      {"\xED\xA0\x80", false},     {"\xEF\xBF\xBF", true},
      {"\xF0\x90\x80\x80", true},  {"\xF0\x8F\xBF\xBF", false},
      {"\xF4\x8F\xBF\xBF", true},  {"\xF4\x90\x80\x80", false},
      {"\xF5\x80\x80\x80", false}, {"\xE3\x82", false},
      {"\xE3\x82\xAF\x82", false}, {"\x80", false},
      {"A\xE3\x82\xAF", true},     {kTaiyakiKun, false},
  };
  const fs::path log = freshFolder() / "qelpin.dat";
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    writeFile(log, " 1 " + c.text + "\r\n");
    const std::string listed = c.utf8 ? Text::fromUtf8(c.text).toBytes() : c.text;
    EXPECT_EQ(readAll(log), (Records{{1, listed}}));
  }
}

// Appending where no file can be: the error names the log and why.
TEST(CatchLog, AppendThatCannotOpenEndsWithAReport) {
  const fs::path folder = freshFolder();
  fs::create_directory(folder / "qelpin.dat");
  FixedClock clock;
  for (const fs::path& log : {folder / "qelpin.dat", folder / "gone" / "qelpin.dat"}) {
    try {
      (void)appendCatchRecord(log, 3, catalog().names[3], clock);
      ADD_FAILURE() << "no error for " << log;
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.file(), log);
      EXPECT_FALSE(error.cause().empty());
      EXPECT_NE(std::string(error.what()).find(reportedName(log)), std::string::npos)
          << error.what();
    }
  }
  EXPECT_TRUE(fs::is_directory(folder / "qelpin.dat"));
  EXPECT_TRUE(fs::is_empty(folder / "qelpin.dat"));
  EXPECT_FALSE(fs::exists(folder / "gone"));
}

// Node runs the browser build's tests in one process, without fork or
// limits.
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
// How a child process can run out of room for the log in `folder`: 0 when
// set, 77 when this machine does not allow it.
using RoomLimit = std::function<int(const fs::path& folder, const fs::path& log)>;

// The kernel refuses to let any file grow past a few bytes beyond the log.
int fileSizeLimit(const fs::path&, const fs::path& log) {
  std::signal(SIGXFSZ, SIG_IGN);
  const rlim_t size = fs::exists(log) ? fs::file_size(log) + 5 : 0;
  const rlimit limit{size, size};
  return setrlimit(RLIMIT_FSIZE, &limit) == 0 ? 0 : 77;
}

// A small memory disk of the child's own, filled up to the last few bytes of
// the log's last page. Only for root, and only where mounts may be made.
int fullDisk(const fs::path& folder, const fs::path& log) {
  const std::string before = fs::exists(log) ? contents(log) : std::string();
  if (unshare(CLONE_NEWNS) != 0) return 77;
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 77;
  if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0) return 77;
  if (!before.empty()) writeFile(log, before);
  std::ofstream filler(folder / "filler", std::ios::binary);
  const std::string block(4096, 'f');
  while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
  }
  return 0;
}

// Runs an append in a child process under the limit and answers how it went:
// 0 when it raised a report naming the log and left the log exactly as it was
// (or absent, when it was), 77 when the limit cannot be had here.
int appendUnder(const RoomLimit& limit, const fs::path& folder, const fs::path& log) {
  const pid_t child = fork();
  if (child == 0) {
    const bool existed = fs::exists(log);
    const std::string before = existed ? contents(log) : std::string();
    const int set = limit(folder, log);
    if (set != 0) std::_Exit(set);
    FixedClock clock;
    clock.reading = DateTime{Date{2026, 3, 12}, TimeOfDay{14, 6, 0}};
    try {
      (void)appendCatchRecord(log, 10, catalog().names[10], clock);
      std::_Exit(3);
    } catch (const RuntimeError& error) {
      if (error.file() != log || error.cause().empty()) std::_Exit(4);
    }
    const bool intact = existed ? fs::exists(log) && contents(log) == before : !fs::exists(log);
    std::_Exit(intact ? 0 : 5);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

struct FailCase {
  const char* name;
  RoomLimit limit;
  std::optional<std::string> bytes;  // no log yet when empty
};

const std::string kShortLog = kA + kB;

// A log that ends just short of a page, so that the record starts to fit
// before the room runs out.
std::string pageLog() {
  std::string bytes;
  while (bytes.size() + kA.size() < 4096 - 6) bytes += kA;
  return bytes + std::string(4096 - 6 - bytes.size() - 2, ' ') + "\r\n";
}

void PrintTo(const FailCase& c, std::ostream* out) { *out << c.name; }

class FailedAppend : public testing::TestWithParam<FailCase> {};

// A write that finds no room raises the report and leaves nothing of the new
// record: the earlier records stay as they were, and a log that was not there
// is not left behind. Where the room cannot be limited, the case is skipped.
TEST_P(FailedAppend, LeavesEarlierRecordsIntact) {
  const FailCase& c = GetParam();
  catalog();
  const fs::path folder = freshFolder();
  const fs::path log = folder / "qelpin.dat";
  if (c.bytes) writeFile(log, *c.bytes);
  const int outcome = appendUnder(c.limit, folder, log);
  if (outcome == 77) GTEST_SKIP() << "the room for the log cannot be limited here";
  EXPECT_EQ(outcome, 0);
  if (c.bytes) {
    EXPECT_EQ(contents(log), *c.bytes);
  }
}

// A memory disk hands out whole pages, so there the short log would still
// have room.
INSTANTIATE_TEST_SUITE_P(
    CatchLog, FailedAppend,
    testing::Values(FailCase{"FileSizeLimitNoLogYet", fileSizeLimit, {}},
                    FailCase{"FileSizeLimitTwoRecords", fileSizeLimit, kShortLog},
                    FailCase{"FileSizeLimitAPageButSixBytes", fileSizeLimit, pageLog()},
                    FailCase{"FullDiskNoLogYet", fullDisk, {}},
                    FailCase{"FullDiskAPageButSixBytes", fullDisk, pageLog()}),
    [](const testing::TestParamInfo<FailCase>& info) { return std::string(info.param.name); });
#endif  // child processes, rlimits and mounts are POSIX's

}  // namespace
}  // namespace pelorin
