/*
 * Does calendar arithmetic by turning a date into a count of days and back; weekdays, differences
 * and added milliseconds all rest on that pair of conversions. The conversions check nothing, so a
 * date from outside should pass isValidDate first.
 */
#include "runtime/DateTime.h"

namespace pelorin {

namespace {

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

constexpr std::int64_t kMillisecondsPerDay = 86'400'000;

}  // namespace

// The month is tested before daysInMonth runs, since that function indexes its table with it.
bool isValidDate(const Date& date) {
  return date.year >= 100 && date.year <= 9999 && date.month >= 1 && date.month <= 12 &&
         date.day >= 1 && date.day <= daysInMonth(date.year, date.month);
}

// Days from 1970-01-01 in the proleptic Gregorian calendar (the civil-date
// algorithm of Howard Hinnant, exact for every year).
std::int64_t dayNumber(const Date& date) {
  // Years are counted from March, which puts the leap day at the end; January and February belong
  // to the year before.
  const std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
  // Rounds down for negative years too: -1 gives era -1, where plain division would give 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yearOfEra = y - era * 400;
  const std::int64_t monthIndex = date.month > 2 ? date.month - 3 : date.month + 9;
  // Gives the days before each month from March on: April, index 1, gives 155 / 5 = 31.
  const std::int64_t dayOfYear = (153 * monthIndex + 2) / 5 + date.day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 1970-01-01 has era 4 and dayOfEra 135080, so 584388 + 135080 - 719468 = 0.
  return era * 146097 + dayOfEra - 719468;
}

Date dateFromDayNumber(std::int64_t days) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t dayOfEra = days - era * 146097;
  // Takes the leap days out before dividing by 365. On the last day of an era, 146096, the final
  // term keeps the result at 399 instead of 400.
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  const int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
  return Date{year, month, day};
}

int weekday(const Date& date) {
  // 1970-01-01 was a Thursday, weekday 5.
  const std::int64_t days = dayNumber(date);
  // The second remainder handles days before 1970: -5 gives -1, then 6, a Saturday.
  const std::int64_t fromSunday = ((days + 4) % 7 + 7) % 7;
  return static_cast<int>(fromSunday) + 1;
}

std::int64_t daysBetween(const Date& d1, const Date& d2) { return dayNumber(d2) - dayNumber(d1); }

// Does not wrap at midnight: from 23:50 to 0:10 is -1420.
int minutesBetween(const TimeOfDay& t1, const TimeOfDay& t2) {
  return (t2.hour * 60 + t2.minute) - (t1.hour * 60 + t1.minute);
}

TimeOfDay timeFromMinutes(int minutes) { return TimeOfDay{minutes / 60, minutes % 60, 0}; }

DateTime addMilliseconds(const DateTime& start, std::int64_t milliseconds) {
  const std::int64_t startMs =
      dayNumber(start.date) * kMillisecondsPerDay +
      ((start.time.hour * 60 + start.time.minute) * 60 + start.time.second) * std::int64_t{1000};
  std::int64_t total = startMs + milliseconds;
  std::int64_t days = total / kMillisecondsPerDay;
  std::int64_t rest = total % kMillisecondsPerDay;
  // Division truncates toward zero, so one millisecond before 1970 gives day 0 and rest -1; this
  // turns it into 23:59:59 of day -1.
  if (rest < 0) {
    rest += kMillisecondsPerDay;
    --days;
  }
  // Fractions of a second are dropped, so adding 500 ms twice in a row to a whole second leaves it
  // unchanged, while adding 1000 once moves it on.
  const int seconds = static_cast<int>(rest / 1000);
  return DateTime{dateFromDayNumber(days),
                  TimeOfDay{seconds / 3600, seconds / 60 % 60, seconds % 60}};
}

}  // namespace pelorin
