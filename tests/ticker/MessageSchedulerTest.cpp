#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/ticker/TickerTestSupport.h"
#include "ticker/MessageScheduler.h"

namespace pelorin {
namespace {

using ticker_test::at;
using ticker_test::Entry;
using ticker_test::tableOf;

constexpr double kSentinel = 0.987654;

// Whether a lone entry is chosen on the first walk at that moment.
bool chosenAt(const Entry& entry, const DateTime& now) {
  const MessageTable table = tableOf({entry});
  std::int16_t cursor = -1;
  RandomSource random;
  random.queueDraw(0.0);
  return selectNextEntry(table, cursor, messageMomentAt(now), random) == 0;
}

TEST(MessageScheduler, TheDateTextsOfAMoment) {
  const MessageMoment moment = messageMomentAt(ticker_test::workedMoment());
  EXPECT_EQ(moment.todayText, "01/04"_t);
  EXPECT_EQ(moment.nowText, "15:07:00"_t);
  EXPECT_EQ(moment.currentYear, 1999);
  EXPECT_EQ(moment.currentDateText, "01/04/1999"_t);
}

// Both ends of a date window count, and a window may run over the year end;
// 1/5 and 01/05 are the same day.
TEST(MessageScheduler, DateWindows) {
  struct Case {
    const char* from;
    const char* to;
    int month;
    int day;
    bool passes;
  };
  const std::vector<Case> cases = {
      {"12/20", "01/10", 12, 20, true}, {"12/20", "01/10", 12, 31, true},
      {"12/20", "01/10", 1, 1, true},   {"12/20", "01/10", 1, 10, true},
      {"12/20", "01/10", 1, 11, false}, {"12/20", "01/10", 12, 19, false},
      {"12/20", "1/10", 6, 15, false},  {"1/5", "3/1", 1, 5, true},
      {"1/5", "3/1", 3, 1, true},       {"01/05", "03/01", 1, 4, false},
      {"1/5", "3/1", 3, 2, false},      {"2/14", "2/14", 2, 14, true},
      {"2/14", "2/14", 2, 15, false},   {"2/29", "2/29", 2, 29, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " to " + c.to + " on " + std::to_string(c.month) + "/" +
                 std::to_string(c.day));
    Entry entry;
    entry.fromDate = c.from;
    entry.toDate = c.to;
    EXPECT_EQ(chosenAt(entry, at(2024, c.month, c.day, 12)), c.passes);
  }
}

// 2/29 is a bound in every year. In a year without it a window that ends on
// 2/29 ends on 2/28, and one that starts on 2/29 starts on 3/1; a window of
// 2/29 alone holds only in leap years.
TEST(MessageScheduler, FebruaryTheTwentyNinthInEveryYear) {
  struct Case {
    const char* from;
    const char* to;
    Date day;
    bool passes;
  };
  const std::vector<Case> cases = {
      {"2/1", "2/29", {2025, 2, 28}, true},     {"2/1", "2/29", {2025, 3, 1}, false},
      {"2/1", "2/29", {2025, 12, 31}, false},   {"2/1", "2/29", {2024, 2, 29}, true},
      {"2/1", "2/29", {2024, 3, 1}, false},     {"2/29", "3/31", {2025, 1, 15}, false},
      {"2/29", "3/31", {2025, 2, 28}, false},   {"2/29", "3/31", {2025, 3, 1}, true},
      {"2/29", "3/31", {2024, 2, 29}, true},    {"2/29", "3/31", {2024, 2, 28}, false},
      {"2/29", "2/29", {2025, 2, 28}, false},   {"2/29", "2/29", {2025, 3, 1}, false},
      {"2/29", "2/29", {2024, 2, 29}, true},    {"12/1", "2/29", {2025, 2, 28}, true},
      {"12/1", "2/29", {2025, 3, 1}, false},    {"2/29", "1/31", {2025, 2, 28}, false},
      {"2/29", "1/31", {2025, 3, 1}, true},     {"2/29 9:00", "02/29", {2025, 2, 28}, false},
      {"2000/2/29", "3/1", {2025, 3, 1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " to " + c.to + " on " + std::to_string(c.day.year) + "-" +
                 std::to_string(c.day.month) + "-" + std::to_string(c.day.day));
    Entry entry;
    entry.fromDate = c.from;
    entry.toDate = c.to;
    EXPECT_EQ(chosenAt(entry, DateTime{c.day, TimeOfDay{12, 0, 0}}), c.passes);
  }
}

// A field that reads as neither a date nor a time is compared as it is
// written, and a time in a date field or a date in a time field as the text
// the format makes of it: 12/30, the day of a time alone, and 00:00:00.
TEST(MessageScheduler, FieldsThatAreNoDateOrTime) {
  struct Case {
    Entry entry;
    DateTime now;
    bool passes;
  };
  const std::vector<Case> cases = {
      // "" is before every date text, "XMAS" after every one.
      {{.fromDate = "", .toDate = "12/31"}, at(2026, 1, 1), true},
      {{.fromDate = "1/1", .toDate = ""}, at(2026, 6, 1), true},
      {{.fromDate = "", .toDate = ""}, at(2026, 6, 1), false},
      {{.fromDate = "6/1", .toDate = "XMAS"}, at(2026, 6, 1), true},
      {{.fromDate = "XMAS", .toDate = "6/1"}, at(2026, 7, 1), false},
      {{.fromDate = "XMAS", .toDate = "6/1"}, at(2026, 5, 1), true},
      {{.fromDate = "2/30", .toDate = "12/31"}, at(2026, 1, 1), true},
      {{.fromDate = "2/30", .toDate = "12/31"}, at(2026, 3, 1), true},
      {{.fromDate = "2001/2/29", .toDate = "3/1"}, at(2026, 3, 2), false},
      {{.fromDate = "9:00", .toDate = "12/31"}, at(2026, 12, 30), true},
      {{.fromDate = "9:00", .toDate = "12/31"}, at(2026, 12, 29), false},
      {{.fromDate = "1999/12/24", .toDate = "12/24/1999"}, at(2026, 12, 24), true},
      {{.fromTime = "12/24", .toTime = "0:00"}, at(2026, 6, 1, 0, 0, 0), true},
      {{.fromTime = "12/24", .toTime = "0:00"}, at(2026, 6, 1, 0, 0, 1), false},
      {{.fromTime = "12/24 9:00", .toTime = "10:00"}, at(2026, 6, 1, 9, 30), true},
      {{.fromTime = "NOON", .toTime = "23:00"}, at(2026, 6, 1, 23, 0, 1), false},
      {{.fromTime = "9:00", .toTime = "NOON"}, at(2026, 6, 1, 23, 59, 59), true},
      {{.fromTime = "25:00", .toTime = "23:59:59"}, at(2026, 6, 1, 12, 0), true},
      {{.fromTime = "1:00", .toTime = "25:00"}, at(2026, 6, 1, 23, 0), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry.fromDate + " to " + c.entry.toDate + ", " + c.entry.fromTime + " to " +
                 c.entry.toTime);
    EXPECT_EQ(chosenAt(c.entry, c.now), c.passes);
  }
}

// Both ends of a time window count, to the second, and a window may run over
// midnight; 9:00 and 09:00:00 are the same time.
TEST(MessageScheduler, TimeWindows) {
  struct Case {
    const char* from;
    const char* to;
    TimeOfDay now;
    bool passes;
  };
  const std::vector<Case> cases = {
      {"22:00:00", "02:00:00", {22, 0, 0}, true},    {"22:00:00", "02:00:00", {23, 59, 59}, true},
      {"22:00:00", "02:00:00", {0, 0, 0}, true},     {"22:00:00", "02:00:00", {2, 0, 0}, true},
      {"22:00:00", "02:00:00", {2, 0, 1}, false},    {"22:00:00", "02:00:00", {21, 59, 59}, false},
      {"22:00", "2:00", {12, 0, 0}, false},          {"9:00", "17:00", {9, 0, 0}, true},
      {"09:00:00", "17:00:00", {17, 0, 0}, true},    {"9:00", "17:00", {17, 0, 1}, false},
      {"9:00", "17:00", {8, 59, 59}, false},         {"12:30:15", "12:30:15", {12, 30, 15}, true},
      {"12:30:15", "12:30:15", {12, 30, 16}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " to " + c.to + " at " + std::to_string(c.now.hour) + ":" +
                 std::to_string(c.now.minute) + ":" + std::to_string(c.now.second));
    Entry entry;
    entry.fromTime = c.from;
    entry.toTime = c.to;
    EXPECT_EQ(chosenAt(entry, DateTime{Date{2024, 5, 5}, c.now}), c.passes);
  }
}

// The kind rules in their order, on Tuesday 5 January 1999: which entries are
// chosen, and which take a draw on the way.
TEST(MessageScheduler, KindRulesAndTheirDraws) {
  struct Case {
    const char* what;
    std::int16_t kind;
    std::string lastShown;
    double draw;
    bool chosen;
    bool drawTaken;
  };
  const std::vector<Case> cases = {
      {"always", 0, "", 0.9, true, false},
      {"once a day, not yet shown", 1, "", 0.9, true, false},
      {"once a day, shown yesterday", 1, "01/04/1999", 0.9, true, false},
      {"once a day, shown today", 1, "01/05/1999", 0.0, false, true},
      {"by chance, below one half", 2, "", 0.4999, true, true},
      {"by chance, one half", 2, "", 0.5, false, true},
      {"Tuesday on a Tuesday", 13, "", 0.9, true, true},
      {"Monday on a Tuesday", 12, "", 0.0, false, true},
      {"kind 10", 10, "", 0.0, false, true},
      {"kind 18", 18, "", 0.0, false, true},
      {"kind 3", 3, "", 0.0, false, true},
      {"the lowest kind", -32768, "", 0.0, false, true},
      {"a kind whose minus 10 leaves 16 bits", -32759, "", 0.0, false, true},
      {"the highest kind", 32767, "", 0.0, false, true},
  };
  const MessageMoment tuesday = messageMomentAt(at(1999, 1, 5, 8, 30));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MessageTable table = tableOf({Entry{.kind = c.kind}});
    table.lastShown[0] = Text::fromBytes(c.lastShown);
    std::int16_t cursor = -1;
    RandomSource random;
    random.queueDraw(c.draw);
    random.queueDraw(kSentinel);
    const std::optional<int> chosen = selectNextEntry(table, cursor, tuesday, random);
    EXPECT_EQ(chosen.has_value(), c.chosen);
    EXPECT_EQ(random.next() == kSentinel, c.drawTaken);
  }
  // Outside its windows an entry is passed over before any rule, with no draw.
  MessageTable outside = tableOf({Entry{.kind = 2, .fromDate = "2/1", .toDate = "2/2"}});
  std::int16_t cursor = -1;
  RandomSource random;
  random.queueDraw(0.0);
  random.queueDraw(kSentinel);
  EXPECT_EQ(selectNextEntry(outside, cursor, tuesday, random), std::nullopt);
  EXPECT_EQ(random.next(), 0.0);
}

// Over a week, a table of the seven weekday kinds gives each day its own
// entry and no other.
TEST(MessageScheduler, EachWeekdayKindOnItsDay) {
  std::vector<Entry> entries;
  for (std::int16_t kind = 11; kind <= 17; ++kind) entries.push_back(Entry{.kind = kind});
  const MessageTable table = tableOf(entries);
  RandomSource random;
  random.fixSeed(1);
  random.randomize();
  // Sunday 3 January 1999 up to Saturday 9 January.
  for (int day = 3; day <= 9; ++day) {
    SCOPED_TRACE(day);
    std::int16_t cursor = -1;
    const MessageMoment moment = messageMomentAt(at(1999, 1, day, 10));
    EXPECT_EQ(selectNextEntry(table, cursor, moment, random), day - 3);
    EXPECT_EQ(selectNextEntry(table, cursor, moment, random), std::nullopt);
  }
}

// A pass visits the table in order, each entry once, and ends with the end
// marker; after it the cursor is 0, so entry 0 comes only in the first pass.
TEST(MessageScheduler, PassesRunInTableOrder) {
  const MessageTable table = tableOf({Entry{}, Entry{}, Entry{}});
  std::int16_t cursor = -1;
  RandomSource random;
  const MessageMoment moment = messageMomentAt(at(2026, 3, 12, 14, 5));
  std::vector<int> seen;
  std::vector<int> cursors;
  for (int call = 0; call < 9; ++call) {
    seen.push_back(selectNextEntry(table, cursor, moment, random).value_or(-1));
    cursors.push_back(cursor);
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, -1, 1, 2, -1, 1, 2}));
  EXPECT_EQ(cursors, (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1, 2}));

  const MessageTable one = tableOf({Entry{}});
  cursor = -1;
  EXPECT_EQ(selectNextEntry(one, cursor, moment, random), 0);
  for (int call = 0; call < 5; ++call) {
    EXPECT_EQ(selectNextEntry(one, cursor, moment, random), std::nullopt);
  }
}

// A file without messages leaves the end marker in slot 0. The walks then go
// beyond it, and every one of them ends the pass instead of failing at the
// table's end.
TEST(MessageScheduler, ATableWithoutMessagesOnlyEndsPasses) {
  const MessageTable table = tableOf({});
  std::int16_t cursor = -1;
  RandomSource random;
  random.queueDraw(kSentinel);
  const MessageMoment moment = messageMomentAt(at(2026, 3, 12, 14, 5));
  for (int call = 0; call < 500; ++call) {
    ASSERT_EQ(selectNextEntry(table, cursor, moment, random), std::nullopt) << call;
    ASSERT_EQ(cursor, 0);
  }
  EXPECT_EQ(random.next(), kSentinel);
}

// A once-a-day entry is chosen at its first examination of the day and
// passed over for the rest of it.
TEST(MessageScheduler, OnceADayEntriesWaitForTheNextDay) {
  MessageTable table = tableOf({Entry{.kind = 1}, Entry{.kind = 0}});
  std::int16_t cursor = -1;
  RandomSource random;
  const MessageMoment monday = messageMomentAt(at(1999, 1, 4, 9));
  EXPECT_EQ(selectNextEntry(table, cursor, monday, random), 0);
  table.lastShown[0] = monday.currentDateText;
  EXPECT_EQ(selectNextEntry(table, cursor, monday, random), 1);
  cursor = -1;
  EXPECT_EQ(selectNextEntry(table, cursor, monday, random), 1);
  cursor = -1;
  EXPECT_EQ(selectNextEntry(table, cursor, messageMomentAt(at(1999, 1, 5, 0)), random), 0);
}

TEST(MessageScheduler, ByChanceEntriesComeAboutHalfTheTime) {
  const MessageTable table = tableOf({Entry{.kind = 2}});
  RandomSource random;
  random.fixSeed(42);
  random.randomize();
  const MessageMoment moment = messageMomentAt(at(2026, 3, 12, 14, 5));
  int chosen = 0;
  for (int call = 0; call < 4000; ++call) {
    std::int16_t cursor = -1;
    if (selectNextEntry(table, cursor, moment, random)) ++chosen;
  }
  EXPECT_GT(chosen, 1850);
  EXPECT_LT(chosen, 2150);
}

}  // namespace
}  // namespace pelorin
