/*
 * Checks the per-fish catch count built from a log, from cutting the landing time out of a catch
 * text, through counting whole logs, to the lines an album prints. Log cases write real bytes to a
 * scratch folder and pass the path to tallyCatchLog; the wording case feeds CatchTally::add
 * directly and needs no file. Fish numbers index tally.fish, so with kFish at 16 the valid ones
 * run from 0 to 15.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "catchlog/CatchLog.h"
#include "catchlog/CatchTally.h"
#include "tests/support/TestFolder.h"

namespace pelorin {
namespace {

namespace fs = std::filesystem;

constexpr int kFish = 16;

fs::path freshFolder() { return test::testFolder("tally-"); }

// Blanks before the first word are dropped, but the gap between the two words is kept as it
// stands, be it three blanks or a tab. A text with fewer than two words comes back whole.
TEST(CatchTally, LandingIsTheTextsFirstTwoWords) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"03/12 14:05 \x83\x56\x81\x5b\x83\x89\x83\x4a\x83\x93\x83\x58", "03/12 14:05"},
      {"03/12 14:05", "03/12 14:05"},
      {"  03/12   14:05   name", "03/12   14:05"},
      {"12/20\t10:03 name", "12/20\t10:03"},
      {"yesterday", "yesterday"},
      {"", ""},
      // A double-byte name right after the time, as a hand edit may leave it.
      {"01/04 15:07\x90\x6c\x8b\x9b", "01/04 15:07\x90\x6c\x8b\x9b"},
  };
  for (const auto& [text, landing] : cases) {
    EXPECT_EQ(landingText(text), landing) << text;
  }
}

// A log as a user may leave it: lines the program wrote, one with the wide
// gap, numbers of no fish, a text edited by hand, and a damaged last line
// after which nothing counts, exactly as the view lists it.
TEST(CatchTally, CountsTheLogAsTheViewListsIt) {
  const fs::path log = freshFolder() / "qelpin.dat";
  test::writeFile(log,
                  " 3 01/04 15:07 name\r\n"
                  " 12 02/01 08:30 name\r\n"
                  " 3           05/06 07:08 name\r\n"
                  " 20 05/07 09:00 not a fish\r\n"
                  "-1 05/08 09:00 not a fish either\r\n"
                  " 3 caught it twice today\r\n"
                  " 0 12/31 23:59 name\r\n"
                  "five 01/01 00:00 a word for a number\r\n"
                  " 7 01/01 00:00 after the damage\r\n");
  std::vector<std::int16_t> listed;
  readCatchLog(log, [&](std::int16_t index, std::string_view) { listed.push_back(index); });

  const CatchTally tally = tallyCatchLog(log, kFish);
  // Stops the test on a wrong size, since the lines below index fish up to 12.
  ASSERT_EQ(tally.fish.size(), std::size_t{kFish});
  EXPECT_EQ(tally.catches, static_cast<int>(listed.size()));
  // Seven lines precede "five", which ends the reading. Numbers 20 and -1 count as catches but
  // belong to no fish, so the kinds are only 0, 3 and 12.
  EXPECT_EQ(tally.catches, 7);
  EXPECT_EQ(tally.kindsFound(), 3);
  EXPECT_EQ(tally.fish[3].count, 3);
  EXPECT_EQ(tally.fish[3].firstLanding, "01/04 15:07");
  // The last landing follows the order of the log, and its two words need not be a date.
  EXPECT_EQ(tally.fish[3].lastLanding, "caught it");
  EXPECT_EQ(tally.fish[12].count, 1);
  EXPECT_EQ(tally.fish[12].firstLanding, "02/01 08:30");
  EXPECT_EQ(tally.fish[12].lastLanding, "02/01 08:30");
  EXPECT_EQ(tally.fish[0].count, 1);
  EXPECT_EQ(tally.fish[5].count, 0);
  EXPECT_EQ(tally.fish[7].count, 0);
  EXPECT_TRUE(tally.fish[7].firstLanding.empty());
}

TEST(CatchTally, NoLogAndEmptyLogCountNothing) {
  const fs::path folder = freshFolder();
  test::writeFile(folder / "empty.dat", "");
  // A folder under the log's name must count as no log, without an exception.
  fs::create_directory(folder / "folder.dat");
  for (const char* name : {"missing.dat", "empty.dat", "folder.dat"}) {
    const CatchTally tally = tallyCatchLog(folder / name, kFish);
    EXPECT_EQ(tally.catches, 0) << name;
    EXPECT_EQ(tally.kindsFound(), 0) << name;
    EXPECT_EQ(tally.fish.size(), std::size_t{kFish}) << name;
  }
}

// The album's words, which every front end shows alike.
TEST(CatchTally, AlbumWords) {
  CatchTally tally(kFish);
  EXPECT_EQ(albumSummary(tally), "0 of 16 kinds found, 0 catches in all");
  EXPECT_EQ(albumCardLines(tally.fish[4]), (std::vector<std::string>{"？？？"}));
  tally.add(4, "02/01 08:30 \x82\xa4\x82\xdd\x82\xcb\x82\xb1");
  EXPECT_EQ(albumSummary(tally), "1 of 16 kinds found, 1 catch in all");
  EXPECT_EQ(albumCardLines(tally.fish[4]),
            (std::vector<std::string>{"caught once", "first  02/01 08:30", "last   02/01 08:30"}));
  tally.add(4, "12/24 23:59 name");
  // Number 99 raises the total from 2 to 3 but leaves the kinds at 1 and the card of fish 4
  // unchanged.
  tally.add(99, "01/01 00:00 no fish of ours");
  EXPECT_EQ(albumSummary(tally), "1 of 16 kinds found, 3 catches in all");
  EXPECT_EQ(
      albumCardLines(tally.fish[4]),
      (std::vector<std::string>{"caught 2 times", "first  02/01 08:30", "last   12/24 23:59"}));
}

}  // namespace
}  // namespace pelorin
