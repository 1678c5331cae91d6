#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "runtime/DateTime.h"
#include "runtime/Text.h"

namespace pelorin {

// The format patterns the program uses: dates and times ("mm/dd", "hh:nn:ss",
// "mm/dd hh:nn ", "yyyy\*", "m\$d\#", "W", "w", "AM/PM h\+m\,", "n\,",
// "h\+\-n\,") and whole numbers ("###\#", "##0\#", "0"). A backslash makes the
// next character literal; single h, m, n, d print no leading zero; an m right
// after an hour is a minute.
Text formatDateTime(const DateTime& value, std::string_view pattern);
Text formatNumber(std::int64_t value, std::string_view pattern);

// A text is read as a date or a time first; a text that is neither stays as
// written, whatever the pattern.
Text formatText(const Text& value, std::string_view pattern, int currentYear);

// "12/24" is that day in the current year, "1999/1/1" that date, "1/5/1999"
// month, day and year; blanks around the text are ignored.
std::optional<Date> readDate(const Text& text, int currentYear);
// "9:00" or "21:00:00".
std::optional<TimeOfDay> readTime(const Text& text);
// A date, a time, or both separated by a blank; a lone time falls on the
// runtime's day zero, a lone date at midnight.
std::optional<DateTime> readDateTime(const Text& text, int currentYear);

// The value of a text of decimal digits with an optional sign that fits in 16
// bits; anything else is no number.
std::optional<std::int16_t> readInteger16(std::string_view digits);

}  // namespace pelorin
