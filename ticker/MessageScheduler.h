#pragma once

#include <cstdint>
#include <optional>

#include "runtime/DateTime.h"
#include "runtime/RandomSource.h"
#include "runtime/Text.h"
#include "ticker/MessageTable.h"

namespace pelorin {

// The moment one message is composed for, taken once so that every test of
// the walk and every macro of the message see the same date and time.
struct MessageMoment {
  Text todayText;        // "mm/dd"
  Text nowText;          // "hh:nn:ss"
  int currentYear = 0;   // the year that texts without one are read in
  Text currentDateText;  // what lastShown holds: month, day and year
  // The same moment as the scheduler compares it with the window bounds.
  int monthDay = 0;     // month * 100 + day
  int secondOfDay = 0;  // seconds after midnight
  int weekday = 0;      // 1 for Sunday up to 7 for Saturday
};

// The current date text, "mm/dd/yyyy".
Text currentDateText(const DateTime& now);
MessageMoment messageMomentAt(const DateTime& now);

// Reads the window fields of `slot` as written into the bounds the walk
// compares. A month and day is read as such, so 2/29 is a bound in every
// year: in a year without it, an end on 2/29 ends the window on 2/28 and a
// start on 2/29 starts it on 3/1.
void readWindowFields(MessageTable& table, int slot);

// Walks on from the entry after `messageCursor` and stops at the first one
// whose date and time windows hold and whose kind lets it through, leaving the
// cursor there. Returns nullopt at the end of a pass, with the cursor at 0.
// Nothing but the cursor and the generator changes.
std::optional<int> selectNextEntry(const MessageTable& table, std::int16_t& messageCursor,
                                   const MessageMoment& moment, RandomSource& random);

}  // namespace pelorin
