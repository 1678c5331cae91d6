/*
 * Prints dates, times and whole numbers by pattern, and reads them back from text. The readers
 * share one splitter: readDate and readTime trim the text, split it at their separator and check
 * the ranges, and readDateTime combines the two. formatText joins both directions, reading a text
 * and printing it anew if it proves to be a date or time. Failed reads return nothing.
 */
#include "runtime/Format.h"

#include <array>
#include <charconv>
#include <string>
#include <vector>

namespace pelorin {

namespace {

// Pads but does not cut: 7 with two digits gives 07, 1999 stays 1999.
void appendNumber(std::string& out, int value, int minDigits) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < minDigits)
    digits.insert(0, static_cast<size_t>(minDigits) - digits.size(), '0');
  out += digits;
}

bool startsWith(std::string_view pattern, size_t at, std::string_view token) {
  return pattern.substr(at, token.size()) == token;
}

// How many times the pattern's character at `at` repeats, at most `most`.
size_t runLength(std::string_view pattern, size_t at, size_t most) {
  size_t n = 0;
  while (at + n < pattern.size() && n < most && pattern[at + n] == pattern[at]) ++n;
  return n;
}

bool isAsciiDigit(CharCode c) { return c >= '0' && c <= '9'; }

// Splits "12/24" or "1999/1/1" into its numbers; any other character breaks it.
std::optional<std::vector<int>> splitNumbers(const Text& text, CharCode separator) {
  std::vector<int> parts;
  // -1 means no digit since the last separator, which is how "/1" and "1//2" are refused.
  int current = -1;
  for (int i = 0; i < text.length(); ++i) {
    const CharCode c = text.code(i);
    if (isAsciiDigit(c)) {
      current = (current < 0 ? 0 : current) * 10 + (c - '0');
      // Stops long before the multiplication could overflow an int.
      if (current > 99999) return std::nullopt;
    } else if (c == separator && current >= 0) {
      parts.push_back(current);
      current = -1;
    } else {
      return std::nullopt;
    }
  }
  // Refuses an empty text and one that ends in a separator, such as "12/".
  if (current < 0) return std::nullopt;
  parts.push_back(current);
  return parts;
}

Text trimmed(const Text& text) {
  // Positions for mid count from 1, those for code from 0, hence the - 1 below. In a text of
  // blanks first ends one past last, and the length asked for is 0.
  int first = 1;
  int last = text.length();
  while (first <= last && text.code(first - 1) == ' ') ++first;
  while (last >= first && text.code(last - 1) == ' ') --last;
  return text.mid(first, last - first + 1);
}

}  // namespace

Text formatDateTime(const DateTime& value, std::string_view pattern) {
  // One AM/PM anywhere in the pattern puts every hour in it on the twelve-hour clock, even an hour
  // printed before it.
  const bool twelveHour = pattern.find("AM/PM") != std::string_view::npos;
  std::string out;
  // Literals leave this set, so in "mm/dd hh:mm" the colon does not stop the second mm from being
  // minutes.
  bool lastWasHour = false;
  for (size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    // Tested before the letters, so an escaped one is not taken as a field. A backslash at the end
    // of the pattern prints itself.
    if (c == '\\' && i + 1 < pattern.size()) {
      out += pattern[i + 1];
      i += 2;
      continue;
    }
    if (startsWith(pattern, i, "AM/PM")) {
      out += value.time.hour < 12 ? "AM" : "PM";
      i += 5;
      continue;
    }
    // A longer run is split: "ddd" is read as dd and d, so day 5 prints as 055.
    const size_t n = runLength(pattern, i, c == 'y' ? 4 : 2);
    const int width = static_cast<int>(n);
    switch (c) {
      case 'y':
        if (n == 4) {
          appendNumber(out, value.date.year, 4);
        } else {
          // One to three y's all give two digits: 2005 prints as 05.
          appendNumber(out, value.date.year % 100, 2);
        }
        i += n >= 4 ? 4 : n;
        continue;
      case 'm':
        appendNumber(out, lastWasHour ? value.time.minute : value.date.month, width);
        lastWasHour = false;
        break;
      case 'd':
        appendNumber(out, value.date.day, width);
        break;
      case 'h': {
        int hour = value.time.hour;
        // Hours 0 and 12 both print as 12, and 13 as 1.
        if (twelveHour) hour = hour % 12 == 0 ? 12 : hour % 12;
        appendNumber(out, hour, width);
        lastWasHour = true;
        i += n;
        continue;
      }
      case 'n':
        appendNumber(out, value.time.minute, width);
        lastWasHour = false;
        break;
      case 's':
        appendNumber(out, value.time.second, width);
        break;
      case 'w':
      case 'W':
        appendNumber(out, weekday(value.date), 1);
        i += 1;
        continue;
      default:
        out += c;
        i += 1;
        continue;
    }
    i += n;
  }
  return Text::fromBytes(out);
}

Text formatNumber(std::int64_t value, std::string_view pattern) {
  std::string prefix;
  std::string suffix;
  int minDigits = 0;
  bool seenPlaceholder = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    const bool placeholder = c == '#' || c == '0';
    if (placeholder) {
      // The first placeholder divides the literals: those before it go in front of the number, all
      // later ones behind it, even if they stand between placeholders.
      seenPlaceholder = true;
      if (c == '0') ++minDigits;
      continue;
    }
    if (c == '\\' && i + 1 < pattern.size()) c = pattern[++i];
    (seenPlaceholder ? suffix : prefix) += c;
  }
  std::string number;
  // Negating as unsigned also works for the lowest 64-bit value, whose positive counterpart does
  // not fit in int64_t.
  const std::uint64_t magnitude = value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                            : static_cast<std::uint64_t>(value);
  // Zero prints no digit unless the pattern has a 0: "###\#" gives just #, "##0\#" gives 0#.
  if (magnitude != 0 || minDigits > 0) {
    number = std::to_string(magnitude);
    if (static_cast<int>(number.size()) < minDigits)
      number.insert(0, static_cast<size_t>(minDigits) - number.size(), '0');
    // The sign comes after the padding and does not count as a digit: -5 with "00" is -05.
    if (value < 0) number.insert(0, 1, '-');
  }
  return Text::fromBytes(prefix + number + suffix);
}

std::optional<Date> readDate(const Text& text, int currentYear) {
  const auto parts = splitNumbers(trimmed(text), '/');
  if (!parts) return std::nullopt;
  Date date;
  if (parts->size() == 2) {
    // The year decides whether "2/29" is valid, so the same text can be read in one year and
    // refused in another.
    date = Date{currentYear, (*parts)[0], (*parts)[1]};
  } else if (parts->size() == 3 && (*parts)[0] > 31) {
    // A first number above 31 can be no month or day, so it is taken as the year.
    date = Date{(*parts)[0], (*parts)[1], (*parts)[2]};
  } else if (parts->size() == 3) {
    date = Date{(*parts)[2], (*parts)[0], (*parts)[1]};
  } else {
    return std::nullopt;
  }
  // Also refuses short years: "1/5/99" becomes year 99, below the lowest valid year of 100.
  if (!isValidDate(date)) return std::nullopt;
  return date;
}

std::optional<TimeOfDay> readTime(const Text& text) {
  const auto parts = splitNumbers(trimmed(text), ':');
  // A lone number is no time; without this test (*parts)[1] would be read past the end.
  if (!parts || parts->size() < 2 || parts->size() > 3) return std::nullopt;
  const TimeOfDay time{(*parts)[0], (*parts)[1], parts->size() == 3 ? (*parts)[2] : 0};
  if (time.hour > 23 || time.minute > 59 || time.second > 59) return std::nullopt;
  return time;
}

std::optional<DateTime> readDateTime(const Text& text, int currentYear) {
  const Text value = trimmed(text);
  if (const auto date = readDate(value, currentYear)) return DateTime{*date, TimeOfDay{}};
  if (const auto time = readTime(value)) return DateTime{Date{}, *time};
  // The position counts from 1 and 0 means none. In "12/24 9:00" the blank is at 6, so the date is
  // the first 5 characters and the time starts at 7; further blanks are trimmed by readTime.
  const int blank = value.find(' ');
  if (blank == 0) return std::nullopt;
  const auto date = readDate(value.left(blank - 1), currentYear);
  const auto time = readTime(value.mid(blank + 1));
  if (!date || !time) return std::nullopt;
  return DateTime{*date, *time};
}

Text formatText(const Text& value, std::string_view pattern, int currentYear) {
  if (const auto dateTime = readDateTime(value, currentYear)) {
    return formatDateTime(*dateTime, pattern);
  }
  return value;
}

std::optional<std::int16_t> readInteger16(std::string_view digits) {
  // from_chars accepts a minus but no plus, so the plus is taken off first.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Comparing the end refuses trailing characters, as in "12a"; a value too large for int is
  // reported as an error.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  if (value < -32768 || value > 32767) return std::nullopt;
  return static_cast<std::int16_t>(value);
}

}  // namespace pelorin
