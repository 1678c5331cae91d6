#pragma once

#include <compare>
#include <cstdint>

namespace pelorin {

struct Date {
  int year = 1899;
  int month = 12;
  int day = 30;
  friend auto operator<=>(const Date&, const Date&) = default;
};

struct TimeOfDay {
  int hour = 0;
  int minute = 0;
  int second = 0;
  friend auto operator<=>(const TimeOfDay&, const TimeOfDay&) = default;
};

struct DateTime {
  Date date;
  TimeOfDay time;
  friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

bool isValidDate(const Date& date);
std::int64_t dayNumber(const Date& date);
Date dateFromDayNumber(std::int64_t days);
// 1 for Sunday up to 7 for Saturday.
int weekday(const Date& date);
// d2 minus d1 in whole days.
std::int64_t daysBetween(const Date& d1, const Date& d2);
// t2 minus t1 in whole minutes; the seconds are dropped before subtracting.
int minutesBetween(const TimeOfDay& t1, const TimeOfDay& t2);
// The time m minutes after midnight, 0 <= m < 1440.
TimeOfDay timeFromMinutes(int minutes);
DateTime addMilliseconds(const DateTime& start, std::int64_t milliseconds);

}  // namespace pelorin
