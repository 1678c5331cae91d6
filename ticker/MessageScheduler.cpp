#include "ticker/MessageScheduler.h"

#include "runtime/Format.h"

namespace pelorin {

namespace {

bool insideDateWindow(const Text& fromDate, const Text& toDate, const MessageMoment& moment) {
  const Text p = formatText(fromDate, "mm/dd", moment.currentYear);
  const Text q = formatText(toDate, "mm/dd", moment.currentYear);
  const Text& today = moment.todayText;
  if (p > q) return (today <= "12/31"_t && p <= today) || ("01/01"_t <= today && today <= q);
  return p <= today && today <= q;
}

bool insideTimeWindow(const Text& fromTime, const Text& toTime, const MessageMoment& moment) {
  const Text r = formatText(fromTime, "hh:nn:ss", moment.currentYear);
  const Text s = formatText(toTime, "hh:nn:ss", moment.currentYear);
  const Text& now = moment.nowText;
  if (r > s) return ("00:00:00"_t <= now && now <= s) || (now <= "23:59:59"_t && r <= now);
  return r <= now && now <= s;
}

// 1 for Sunday up to 7 for Saturday, read from the date text as the kinds of
// the weekday rule count them.
int weekdayNumber(const MessageMoment& moment) {
  const Text number = formatText(moment.todayText, "w", moment.currentYear);
  return readInteger16(number.toBytes()).value_or(0);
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
  return kind - 10 == weekdayNumber(moment);
}

}  // namespace

Text currentDateText(const DateTime& now) { return formatDateTime(now, "mm/dd/yyyy"); }

MessageMoment messageMomentAt(const DateTime& now) {
  return MessageMoment{formatDateTime(now, "mm/dd"), formatDateTime(now, "hh:nn:ss"), now.date.year,
                       currentDateText(now)};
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
    if (!insideDateWindow(table.fromDate[slot], table.toDate[slot], moment)) continue;
    if (!insideTimeWindow(table.fromTime[slot], table.toTime[slot], moment)) continue;
    if (kindLetsThrough(table, slot, moment, random)) return i;
  }
}

}  // namespace pelorin
