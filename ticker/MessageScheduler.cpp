#include "ticker/MessageScheduler.h"

#include "runtime/Format.h"

namespace pelorin {

namespace {

// A month and day without a year is read in a leap year, so that 2/29 is a
// day of every year's windows. The bounds are compared as numbers, and a day
// that a year lacks then falls where it should: an end on 2/29 holds up to
// 2/28, a start on 2/29 from 3/1 on.
constexpr int kLeapYear = 2000;

int monthDayOf(const Date& date) { return date.month * 100 + date.day; }
int secondOf(const TimeOfDay& time) { return (time.hour * 60 + time.minute) * 60 + time.second; }

// A text is read as a date or a time first, as the format does: a time in a
// date field is the runtime's day zero, a date in a time field midnight.
WindowBound dateBound(const Text& field) {
  const auto value = readDateTime(field, kLeapYear);
  if (!value) return WindowBound{WindowBound::kNeither, field};
  return WindowBound{monthDayOf(value->date), Text()};
}

WindowBound timeBound(const Text& field) {
  const auto value = readDateTime(field, kLeapYear);
  if (!value) return WindowBound{WindowBound::kNeither, field};
  return WindowBound{secondOf(value->time), Text()};
}

// What a bound is compared as beside one that reads as neither: the text the
// format makes of it.
Text dateText(const WindowBound& bound) {
  if (!bound.readable()) return bound.text;
  const Date day{kLeapYear, bound.value / 100, bound.value % 100};
  return formatDateTime(DateTime{day, TimeOfDay{}}, "mm/dd");
}

Text timeText(const WindowBound& bound) {
  if (!bound.readable()) return bound.text;
  const int s = bound.value;
  return formatDateTime(DateTime{Date{}, TimeOfDay{s / 3600, s / 60 % 60, s % 60}}, "hh:nn:ss");
}

// Both ends inclusive; a start after the end runs over the year's end or
// midnight. With two fixed-width texts of digits the numbers order as the
// texts do, so a window of a field that reads as neither, compared as texts,
// keeps the same rule.
template <typename T>
bool inside(const T& from, const T& to, const T& at, const T& first, const T& last) {
  if (from > to) return (at <= last && from <= at) || (first <= at && at <= to);
  return from <= at && at <= to;
}

bool insideDateWindow(const WindowBound& p, const WindowBound& q, const MessageMoment& moment) {
  if (p.readable() && q.readable()) return inside(p.value, q.value, moment.monthDay, 101, 1231);
  return inside(dateText(p), dateText(q), moment.todayText, "01/01"_t, "12/31"_t);
}

bool insideTimeWindow(const WindowBound& r, const WindowBound& s, const MessageMoment& moment) {
  if (r.readable() && s.readable()) return inside(r.value, s.value, moment.secondOfDay, 0, 86399);
  return inside(timeText(r), timeText(s), moment.nowText, "00:00:00"_t, "23:59:59"_t);
}

bool kindLetsThrough(const MessageTable& table, std::size_t i, const MessageMoment& moment,
                     RandomSource& random) {
  const int kind = table.kind[i];
  if (kind == 0) return true;
  if (table.lastShown[i] != moment.currentDateText && kind == 1) return true;
  // Every entry that gets this far takes its draw, whatever its kind: the
  // angler's rolls come from the same generator and follow from it.
  const double x = random.next();
  if (kind == 2 && static_cast<int>(x * 2) == 0) return true;
  // In int, so that a kind near the 16-bit minimum cannot overflow.
  return kind - 10 == moment.weekday;
}

}  // namespace

Text currentDateText(const DateTime& now) { return formatDateTime(now, "mm/dd/yyyy"); }

MessageMoment messageMomentAt(const DateTime& now) {
  return MessageMoment{formatDateTime(now, "mm/dd"),
                       formatDateTime(now, "hh:nn:ss"),
                       now.date.year,
                       currentDateText(now),
                       monthDayOf(now.date),
                       secondOf(now.time),
                       weekday(now.date)};
}

void readWindowFields(MessageTable& table, int slot) {
  const auto i = static_cast<std::size_t>(slot);
  table.fromDateBound[i] = dateBound(table.fromDate[i]);
  table.toDateBound[i] = dateBound(table.toDate[i]);
  table.fromTimeBound[i] = timeBound(table.fromTime[i]);
  table.toTimeBound[i] = timeBound(table.toTime[i]);
}

std::optional<int> selectNextEntry(const MessageTable& table, std::int16_t& messageCursor,
                                   const MessageMoment& moment, RandomSource& random) {
  while (true) {
    messageCursor = static_cast<std::int16_t>(messageCursor + 1);
    const int i = messageCursor;
    // A file without messages leaves its end marker in slot 0, so every pass
    // after the first begins beyond it; running off the table closes the pass
    // as the end marker does, and such a table shows only the separator.
    if (i < 0 || i >= MessageTable::kSlots) {
      messageCursor = 0;
      return std::nullopt;
    }
    const auto slot = static_cast<std::size_t>(i);
    if (table.kind[slot] == MessageTable::kEndMarker) {
      messageCursor = 0;
      return std::nullopt;
    }
    if (!insideDateWindow(table.fromDateBound[slot], table.toDateBound[slot], moment)) continue;
    if (!insideTimeWindow(table.fromTimeBound[slot], table.toTimeBound[slot], moment)) continue;
    if (kindLetsThrough(table, slot, moment, random)) return i;
  }
}

}  // namespace pelorin
