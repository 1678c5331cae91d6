#include <gtest/gtest.h>

#include <vector>

#include "runtime/DateTime.h"

namespace pelorin {
namespace {

// Day differences are d2 minus d1 in whole days, across leap days and years.
TEST(DaysBetween, WholeDaysSigned) {
  struct Case {
    Date from, to;
    std::int64_t days;
  };
  const std::vector<Case> cases = {
      {{1999, 1, 4}, {2001, 1, 1}, 728},    {{2001, 1, 1}, {2001, 1, 1}, 0},
      {{2001, 1, 2}, {2001, 1, 1}, -1},     {{2026, 12, 20}, {2026, 12, 24}, 4},
      {{2026, 12, 25}, {2026, 12, 24}, -1}, {{1999, 1, 4}, {1999, 1, 10}, 6},
      {{2000, 2, 28}, {2000, 3, 1}, 2},     {{1900, 2, 28}, {1900, 3, 1}, 1},
      {{1899, 12, 30}, {1900, 1, 1}, 2},    {{1999, 12, 31}, {2000, 12, 31}, 366},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(daysBetween(c.from, c.to), c.days)
        << c.from.year << "-" << c.from.month << "-" << c.from.day << " to " << c.to.year << "-"
        << c.to.month << "-" << c.to.day;
  }
}

// Minute differences drop the seconds before subtracting.
TEST(MinutesBetween, SecondsDroppedFirst) {
  struct Case {
    TimeOfDay from, to;
    int minutes;
  };
  const std::vector<Case> cases = {
      {{15, 7, 0}, {17, 0, 0}, 113}, {{15, 7, 0}, {15, 30, 0}, 23}, {{23, 0, 0}, {2, 0, 0}, -1260},
      {{15, 7, 59}, {15, 8, 0}, 1},  {{15, 7, 0}, {15, 7, 59}, 0},  {{0, 0, 0}, {23, 59, 59}, 1439},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(minutesBetween(c.from, c.to), c.minutes)
        << c.from.hour << ":" << c.from.minute << ":" << c.from.second << " to " << c.to.hour << ":"
        << c.to.minute << ":" << c.to.second;
  }
}

// The time m minutes after midnight, for the whole day.
TEST(TimeFromMinutes, WholeDay) {
  EXPECT_EQ(timeFromMinutes(0), (TimeOfDay{0, 0, 0}));
  EXPECT_EQ(timeFromMinutes(113), (TimeOfDay{1, 53, 0}));
  EXPECT_EQ(timeFromMinutes(180), (TimeOfDay{3, 0, 0}));
  EXPECT_EQ(timeFromMinutes(1439), (TimeOfDay{23, 59, 0}));
}

// Weekdays run 1 for Sunday to 7 for Saturday.
TEST(Weekday, SundayIsOne) {
  EXPECT_EQ(weekday(Date{1999, 1, 3}), 1);
  EXPECT_EQ(weekday(Date{1999, 1, 4}), 2);
  EXPECT_EQ(weekday(Date{1999, 1, 9}), 7);
  EXPECT_EQ(weekday(Date{1899, 12, 30}), 7);
  EXPECT_EQ(weekday(Date{2026, 3, 12}), 5);
}

// Day numbers and dates convert both ways over the years the program sees.
TEST(DayNumber, RoundTrips) {
  for (std::int64_t day = dayNumber(Date{1899, 12, 30}); day < dayNumber(Date{2101, 1, 1});
       day += 13) {
    const Date date = dateFromDayNumber(day);
    ASSERT_TRUE(isValidDate(date)) << day;
    ASSERT_EQ(dayNumber(date), day);
  }
}

// Virtual time moves the clock reading across midnight and month ends.
TEST(AddMilliseconds, CarriesIntoTheDate) {
  const DateTime start{Date{1999, 12, 31}, TimeOfDay{23, 59, 59}};
  EXPECT_EQ(addMilliseconds(start, 999), start);
  EXPECT_EQ(addMilliseconds(start, 1000), (DateTime{Date{2000, 1, 1}, TimeOfDay{0, 0, 0}}));
  EXPECT_EQ(addMilliseconds(start, 86'400'000),
            (DateTime{Date{2000, 1, 1}, TimeOfDay{23, 59, 59}}));
  EXPECT_EQ(addMilliseconds(start, -86'400'000),
            (DateTime{Date{1999, 12, 30}, TimeOfDay{23, 59, 59}}));
}

// Before 1970 the milliseconds since then are negative, and a moment falls in
// the second and the day that hold it: -1 ms is the last second of the day
// before, never 00:00:00 of the day itself.
TEST(AddMilliseconds, DatesBefore1970FallInTheirSecond) {
  struct Case {
    DateTime start;
    std::int64_t milliseconds;
    DateTime moment;
  };
  const DateTime epoch{Date{1970, 1, 1}, TimeOfDay{0, 0, 0}};
  const std::vector<Case> cases = {
      {epoch, -1, {Date{1969, 12, 31}, TimeOfDay{23, 59, 59}}},
      {epoch, -999, {Date{1969, 12, 31}, TimeOfDay{23, 59, 59}}},
      {epoch, -1000, {Date{1969, 12, 31}, TimeOfDay{23, 59, 59}}},
      {epoch, -1001, {Date{1969, 12, 31}, TimeOfDay{23, 59, 58}}},
      {epoch, -86'400'000, {Date{1969, 12, 31}, TimeOfDay{0, 0, 0}}},
      {epoch, -86'400'001, {Date{1969, 12, 30}, TimeOfDay{23, 59, 59}}},
      {{Date{1969, 7, 20}, TimeOfDay{20, 17, 40}}, 999, {Date{1969, 7, 20}, TimeOfDay{20, 17, 40}}},
      {{Date{1969, 7, 20}, TimeOfDay{20, 17, 40}}, -1, {Date{1969, 7, 20}, TimeOfDay{20, 17, 39}}},
      // The runtime's day zero, and the day before it.
      {{Date{1899, 12, 30}, TimeOfDay{12, 0, 0}},
       -43'200'001,
       {Date{1899, 12, 29}, TimeOfDay{23, 59, 59}}},
      {{Date{1899, 12, 30}, TimeOfDay{0, 0, 0}}, 0, {Date{1899, 12, 30}, TimeOfDay{0, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.milliseconds);
    const DateTime moment = addMilliseconds(c.start, c.milliseconds);
    EXPECT_EQ(moment.date, c.moment.date);
    EXPECT_EQ(moment.time, c.moment.time);
  }
}

}  // namespace
}  // namespace pelorin
