// Reading a text as a date or a time, every pattern the program formats
// with, whole numbers and the date arithmetic, on any bytes. What is read
// formats back to what reads the same again; a text that reads as neither a
// date nor a time formats as it is written; a number reads back from its own
// digits, and a text of digits fails only beyond 16 bits; a moment moved by
// any number of milliseconds lands in the second that holds it.
#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "runtime/DateTime.h"
#include "runtime/Format.h"

namespace {

using namespace pelorin;

constexpr std::int64_t kMillisecondsPerDay = 86'400'000;

std::int64_t millisecondsOf(const DateTime& at) {
  return dayNumber(at.date) * kMillisecondsPerDay +
         ((at.time.hour * 60 + at.time.minute) * 60 + at.time.second) * std::int64_t{1000};
}

// Whether digits with an optional sign stand for a number beyond 16 bits.
bool beyondSixteenBits(std::string_view digits) {
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  if (digits.size() != 5) return digits.size() > 5;
  return digits > (negative ? "32768" : "32767");
}

bool isDigits(std::string_view text) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

void checkDateAndTime(const Text& text) {
  static constexpr std::array<std::string_view, 10> kPatterns = {
      "mm/dd", "hh:nn:ss", "mm/dd hh:nn ",   "yyyy\\*", "m\\$d\\#",
      "W",     "w",        "AM/PM h\\+m\\,", "n\\,",    "h\\+\\-n\\,"};
  const auto read = readDateTime(text, 2026);
  for (const auto pattern : kPatterns) {
    const Text formatted = formatText(text, pattern, 2026);
    if (formatted != (read ? formatDateTime(*read, pattern) : text)) std::abort();
  }
  if (const auto date = readDate(text, 2026)) {
    if (!isValidDate(*date)) std::abort();
    const Text written = formatDateTime(DateTime{*date, TimeOfDay{}}, "yyyy/mm/dd");
    if (readDate(written, 1999) != date) std::abort();
    const Text day = formatDateTime(DateTime{*date, TimeOfDay{}}, "w");
    if (readInteger16(day.toBytes()) != weekday(*date)) std::abort();
  }
  if (const auto time = readTime(text)) {
    if (time->hour > 23 || time->minute > 59 || time->second > 59) std::abort();
    if (readTime(formatDateTime(DateTime{Date{}, *time}, "hh:nn:ss")) != time) std::abort();
  }
}

void checkNumber(std::string_view bytes) {
  const auto value = readInteger16(bytes);
  if (value && readInteger16(formatNumber(*value, "0").toBytes()) != value) std::abort();
  if (isDigits(bytes) && value.has_value() == beyondSixteenBits(bytes)) std::abort();
}

void checkArithmetic(const std::uint8_t* data, std::size_t size) {
  if (size < 12) return;
  std::int64_t milliseconds = 0;
  std::memcpy(&milliseconds, data, sizeof milliseconds);
  milliseconds %= std::int64_t{1} << 50;  // some 35,000 years either way
  std::int32_t startDay = 0;
  std::memcpy(&startDay, data + 8, sizeof startDay);
  const DateTime start{dateFromDayNumber(startDay % 3'000'000),
                       TimeOfDay{data[0] % 24, data[1] % 60, data[2] % 60}};
  if (dayNumber(start.date) != startDay % 3'000'000) std::abort();
  const DateTime moved = addMilliseconds(start, milliseconds);
  const std::int64_t target = millisecondsOf(start) + milliseconds;
  const std::int64_t landed = millisecondsOf(moved);
  if (landed > target || target >= landed + 1000) std::abort();
  if (moved.time.hour > 23 || moved.time.minute > 59 || moved.time.second > 59) std::abort();
  const int minutes = (data[3] << 8 | data[4]) % 1440;
  if (minutesBetween(TimeOfDay{}, timeFromMinutes(minutes)) != minutes) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  checkDateAndTime(Text::fromBytes(bytes));
  checkNumber(bytes);
  checkArithmetic(data, size);
  return 0;
}
