// The message file that comes with the program: its layout, and what its
// messages give on every day of a year.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "runtime/TextFiles.h"
#include "tests/support/FixedClock.h"
#include "tests/ticker/TickerTestSupport.h"
#include "ticker/MessageComposer.h"
#include "ticker/MessageLoader.h"

namespace pelorin {
namespace {

using test::FixedClock;
using ticker_test::at;

std::filesystem::path defaultFile() {
  return std::filesystem::path(PELORIN_SOURCE_DIR) / "data" / "qelpin.mes";
}

MessageTable loadDefault() {
  MessageTable table;
  std::int16_t cursor = 0;
  loadMessageTable(defaultFile(), table, cursor);
  return table;
}

int endMarkerSlot(const MessageTable& table) {
  for (int i = 0; i < MessageTable::kSlots; ++i) {
    if (table.kind[static_cast<std::size_t>(i)] == MessageTable::kEndMarker) return i;
  }
  return -1;
}

bool stripDraws(CharCode code) {
  return (code >= 32 && code <= 95) || (code >= 160 && code <= 223);
}

// Code page 932 with CR LF line ends, comments first, one record a line.
TEST(DefaultMessages, TheFileItself) {
  const std::string bytes = readWholeFile(defaultFile());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare line feed at " << i;
    }
    if (bytes[i] == '\r') {
      ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << i;
    }
  }
  EXPECT_EQ(bytes.rfind("7,", 0), 0u) << "the file should open with its explanation";
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
}

// 25 to 40 messages that use every kind and every macro.
TEST(DefaultMessages, UseEveryKindAndMacro) {
  const MessageTable table = loadDefault();
  const int messages = endMarkerSlot(table);
  EXPECT_GE(messages, 25);
  EXPECT_LE(messages, 40);
  std::set<int> kinds;
  std::set<int> macros;
  for (int i = 0; i < messages; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    kinds.insert(table.kind[slot]);
    const Text& text = table.text[slot];
    for (int c = 0; c + 1 < text.length(); ++c) {
      if (text.code(c) == '@') macros.insert(text.code(c + 1) - '0');
    }
  }
  for (const int kind : {0, 1, 2, 11, 12, 13, 14, 15, 16, 17})
    EXPECT_TRUE(kinds.contains(kind)) << kind;
  EXPECT_EQ(macros, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// Every message composed on every day of a leap year at times all round the
// clock, the snack granted or not, shows only characters the strip draws and
// leaves no macro unexpanded.
TEST(DefaultMessages, EveryMessageDrawsOnEveryDayOfTheYear) {
  const MessageTable table = loadDefault();
  const int messages = endMarkerSlot(table);
  RandomSource random;
  random.fixSeed(2028);
  random.randomize();
  const TimeOfDay times[] = {{0, 0, 0}, {5, 59, 59}, {11, 30, 0}, {15, 0, 0}, {23, 59, 59}};
  for (std::int64_t day = dayNumber(Date{2028, 1, 1}); day <= dayNumber(Date{2028, 12, 31});
       ++day) {
    for (const TimeOfDay& time : times) {
      const MessageMoment moment = messageMomentAt(DateTime{dateFromDayNumber(day), time});
      for (int i = 0; i < messages; ++i) {
        for (const bool snack : {true, false}) {
          const Text body = composeMessageBody(table, i, moment, random, [&] { return snack; });
          for (int c = 0; c < body.length(); ++c) {
            ASSERT_TRUE(stripDraws(body.code(c)))
                << "message " << i << " on " << moment.currentDateText.toUtf8() << " "
                << moment.nowText.toUtf8() << ": code " << body.code(c) << " in " << body.toUtf8();
            ASSERT_NE(body.code(c), '@') << "message " << i << ": " << body.toUtf8();
          }
        }
      }
    }
  }
}

// Scrolled through a year, every message but the one switched off comes up
// at least once, and the snack is asked for on every day at three.
TEST(DefaultMessages, EveryMessageComesUpInAYear) {
  MessageTable table = loadDefault();
  const int messages = endMarkerSlot(table);
  std::int16_t cursor = -1;
  FixedClock clock(at(2027, 1, 1));
  RandomSource random;
  random.fixSeed(7);
  random.randomize();
  std::set<std::int64_t> snackDays;
  std::int64_t today = 0;
  MessageComposerContext context{table, cursor, clock, random, [&] {
                                   snackDays.insert(today);
                                   return true;
                                 }};
  const TimeOfDay times[] = {{0, 30, 0},  {2, 0, 0},   {6, 30, 0}, {11, 30, 0}, {12, 30, 0},
                             {14, 30, 0}, {15, 10, 0}, {19, 0, 0}, {22, 30, 0}};
  const std::int64_t first = dayNumber(Date{2027, 1, 1});
  const std::int64_t last = dayNumber(Date{2027, 12, 31});
  for (today = first; today <= last; ++today) {
    for (const TimeOfDay& time : times) {
      clock.reading = DateTime{dateFromDayNumber(today), time};
      for (int call = 0; call <= messages; ++call) {
        if (MSset(context) == separatorLine()) break;
      }
    }
  }
  for (int i = 0; i < messages; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    SCOPED_TRACE(table.text[slot].toUtf8());
    const bool switchedOff = table.kind[slot] == 8;
    EXPECT_EQ(table.lastShown[slot].empty(), switchedOff) << "message " << i;
  }
  EXPECT_EQ(static_cast<std::int64_t>(snackDays.size()), last - first + 1);
}

}  // namespace
}  // namespace pelorin
