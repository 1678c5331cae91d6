#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "runtime/Format.h"

namespace pelorin {
namespace {

DateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  return DateTime{Date{year, month, day}, TimeOfDay{hour, minute, second}};
}

// Monday 4 January 1999, 15:07:00: the moment the message macros are worked on.
const DateTime kMonday = at(1999, 1, 4, 15, 7, 0);

// Every date and time pattern the program uses, on the worked moment and on
// the hours where the 12-hour clock and leading zeros matter.
TEST(FormatDateTime, ThePatternsOfTheProgram) {
  struct Case {
    DateTime value;
    std::string pattern;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {kMonday, "mm/dd", "01/04"},
      {kMonday, "hh:nn:ss", "15:07:00"},
      {kMonday, "mm/dd hh:nn ", "01/04 15:07 "},
      {kMonday, "yyyy\\*", "1999*"},
      {kMonday, "m\\$d\\#", "1$4#"},
      {kMonday, "W", "2"},
      {kMonday, "w", "2"},
      {kMonday, "AM/PM h\\+m\\,", "PM 3+7,"},
      {at(2026, 12, 24, 9, 5, 3), "mm/dd hh:nn ", "12/24 09:05 "},
      {at(2026, 12, 24, 9, 5, 3), "hh:nn:ss", "09:05:03"},
      {at(2026, 12, 24), "m\\$d\\#", "12$24#"},
      {at(1999, 1, 3), "W", "1"},  // Sunday
      {at(1999, 1, 9), "W", "7"},  // Saturday
      {at(2001, 1, 1), "yyyy\\*", "2001*"},
      {at(1899, 12, 30, 0, 30, 0), "AM/PM h\\+m\\,", "AM 12+30,"},
      {at(1899, 12, 30, 12, 5, 0), "AM/PM h\\+m\\,", "PM 12+5,"},
      {at(1899, 12, 30, 11, 59, 0), "AM/PM h\\+m\\,", "AM 11+59,"},
      {at(1899, 12, 30, 23, 0, 0), "AM/PM h\\+m\\,", "PM 11+0,"},
      {at(1899, 12, 30, 0, 23, 0), "n\\,", "23,"},
      {at(1899, 12, 30, 1, 53, 0), "h\\+\\-n\\,", "1+-53,"},
      {at(1899, 12, 30, 3, 0, 0), "h\\+\\-n\\,", "3+-0,"},
      {at(1899, 12, 30, 23, 59, 0), "h\\+\\-n\\,", "23+-59,"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatDateTime(c.value, c.pattern).toBytes(), c.expected) << c.pattern;
  }
}

// The number patterns: "###\#" prints nothing for 0, "##0\#" and "0" print a digit.
TEST(FormatNumber, ThePatternsOfTheProgram) {
  struct Case {
    std::int64_t value;
    std::string pattern;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {728, "###\\#", "728#"},
      {0, "###\\#", "#"},
      {-5, "###\\#", "-5#"},
      {-728, "###\\#", "-728#"},
      {12345, "###\\#", "12345#"},
      {6, "##0\\#", "6#"},
      {362, "##0\\#", "362#"},
      {0, "##0\\#", "0#"},
      {7, "0", "7"},
      {0, "0", "0"},
      {-3, "0", "-3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatNumber(c.value, c.pattern).toBytes(), c.expected)
        << c.value << " through " << c.pattern;
  }
}

// A text is read as a date or a time before it is formatted; month/day falls
// in the current year.
TEST(FormatText, DatesAndTimesAreReadFirst) {
  struct Case {
    std::string value;
    std::string pattern;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"01/04", "yyyy\\*", "1999*"},
      {"01/04", "m\\$d\\#", "1$4#"},
      {"01/04", "W", "2"},
      {"12/24", "mm/dd", "12/24"},
      {"1/5", "mm/dd", "01/05"},
      {"1999/1/1", "W", "6"},
      {"2001/1/1", "yyyy\\*", "2001*"},
      {"15:07:00", "AM/PM h\\+m\\,", "PM 3+7,"},
      {"9:00", "hh:nn:ss", "09:00:00"},
      {"21:00:00", "AM/PM h\\+m\\,", "PM 9+0,"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatText(Text::fromBytes(c.value), c.pattern, 1999).toBytes(), c.expected)
        << c.value << " through " << c.pattern;
  }
}

// A text that is neither a date nor a time stays as written.
TEST(FormatText, NeitherStaysAsWritten) {
  for (const std::string value : {"HELLO", "", "13/45", "2/30", "25:00", "9:60", "12/24/",
                                  "1999/1/1/1", "9:00:00:00", "12-24", "abc 9:00", "\x82\xa0"}) {
    EXPECT_EQ(formatText(Text::fromBytes(value), "mm/dd", 1999).toBytes(), value) << value;
  }
}

// Month/day is that day of the current year; year/month/day that date.
TEST(ReadDate, TheFormsOfTheMessageFile) {
  struct Case {
    std::string text;
    std::optional<Date> expected;
  };
  const std::vector<Case> cases = {
      {"12/24", Date{2026, 12, 24}},
      {"1/5", Date{2026, 1, 5}},
      {"01/04", Date{2026, 1, 4}},
      {"1999/1/1", Date{1999, 1, 1}},
      {"2001/1/1", Date{2001, 1, 1}},
      {"2000/2/29", Date{2000, 2, 29}},
      {" 12/24 ", Date{2026, 12, 24}},
      {"2/29", std::nullopt},  // 2026 is no leap year
      {"1900/2/29", std::nullopt},
      {"13/1", std::nullopt},
      {"0/1", std::nullopt},
      {"12/0", std::nullopt},
      {"12/", std::nullopt},
      {"/12", std::nullopt},
      {"12", std::nullopt},
      {"9:00", std::nullopt},
      {"END", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readDate(Text::fromBytes(c.text), 2026), c.expected) << c.text;
  }
}

// h:nn and hh:nn:ss are times of day; anything out of range is none.
TEST(ReadTime, TheFormsOfTheMessageFile) {
  struct Case {
    std::string text;
    std::optional<TimeOfDay> expected;
  };
  const std::vector<Case> cases = {
      {"9:00", TimeOfDay{9, 0, 0}},
      {"21:00:00", TimeOfDay{21, 0, 0}},
      {"0:00", TimeOfDay{0, 0, 0}},
      {"23:59:59", TimeOfDay{23, 59, 59}},
      {"15:07:00", TimeOfDay{15, 7, 0}},
      {"24:00", std::nullopt},
      {"9:60", std::nullopt},
      {"9:00:60", std::nullopt},
      {"9", std::nullopt},
      {"9:", std::nullopt},
      {"12/24", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readTime(Text::fromBytes(c.text)), c.expected) << c.text;
  }
}

// A lone time falls on day zero, a lone date at midnight, and both may stand
// together separated by a blank.
TEST(ReadDateTime, DateTimeOrBoth) {
  EXPECT_EQ(readDateTime("9:00"_t, 2026), (DateTime{Date{1899, 12, 30}, TimeOfDay{9, 0, 0}}));
  EXPECT_EQ(readDateTime("12/24"_t, 2026), (DateTime{Date{2026, 12, 24}, TimeOfDay{}}));
  EXPECT_EQ(readDateTime("1999/1/1 21:00:00"_t, 2026), at(1999, 1, 1, 21, 0, 0));
  EXPECT_EQ(readDateTime("HELLO"_t, 2026), std::nullopt);
  EXPECT_EQ(readDateTime("12/24 HELLO"_t, 2026), std::nullopt);
  EXPECT_EQ(readDateTime(" "_t, 2026), std::nullopt);
}

// Text to integer takes a decimal digit text that fits 16 bits; others fail.
TEST(ReadInteger16, DigitsOnly) {
  EXPECT_EQ(readInteger16("7"), 7);
  EXPECT_EQ(readInteger16("0"), 0);
  EXPECT_EQ(readInteger16("-12"), -12);
  EXPECT_EQ(readInteger16("32767"), 32767);
  EXPECT_EQ(readInteger16("-32768"), -32768);
  for (const char* bad : {"", "32768", "-32769", "x", "7x", "1.5", "-", "@"}) {
    EXPECT_EQ(readInteger16(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace pelorin
