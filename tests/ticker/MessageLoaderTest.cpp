#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/MessageFiles.h"
#include "tests/ticker/TickerTestSupport.h"
#include "ticker/MessageLoader.h"

namespace pelorin {
namespace {

using test::kEnd;
using test::lines;
using test::message;
using ticker_test::writeMessageFile;

MessageTable load(const std::string& bytes, std::int16_t* cursorOut = nullptr) {
  MessageTable table;
  std::int16_t cursor = 5;
  loadMessageTable(writeMessageFile(bytes), table, cursor);
  if (cursorOut) *cursorOut = cursor;
  return table;
}

// The slots 0 up to the end marker, as their kinds and texts.
std::vector<std::string> slots(const MessageTable& table) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < MessageTable::kSlots; ++i) {
    out.push_back(std::to_string(table.kind[i]) + " " + table.text[i].toUtf8());
    if (table.kind[i] == MessageTable::kEndMarker) break;
  }
  return out;
}

// The six fields land in their arrays as written, the cursor is -1 and no
// message has been shown.
TEST(MessageLoader, FillsTheSixFieldsAsWritten) {
  std::int16_t cursor = 0;
  const MessageTable table =
      load(lines({"12,12/24,01/05,21:00,9:00:00,\"MERRY, XMAS\"", kEnd}), &cursor);
  EXPECT_EQ(cursor, -1);
  EXPECT_EQ(table.kind[0], 12);
  EXPECT_EQ(table.fromDate[0], "12/24"_t);
  EXPECT_EQ(table.toDate[0], "01/05"_t);
  EXPECT_EQ(table.fromTime[0], "21:00"_t);
  EXPECT_EQ(table.toTime[0], "9:00:00"_t);
  EXPECT_EQ(table.text[0], "MERRY, XMAS"_t);
  EXPECT_EQ(table.kind[1], MessageTable::kEndMarker);
  for (std::size_t i = 0; i < MessageTable::kSlots; ++i) EXPECT_TRUE(table.lastShown[i].empty());
  EXPECT_EQ(table.kind[2], 0);
  EXPECT_TRUE(table.text[2].empty());
}

// Comments take no slot wherever they stand, records may spread over lines or
// share one, and a double-byte character is one character.
TEST(MessageLoader, RecordLayouts) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> slots;
  };
  const std::string comment = "7,,,,,\"NOTE\"";
  const std::vector<Case> cases = {
      {"comment first", lines({comment, message(1), kEnd}), {"0 M1", "9 END"}},
      {"comment before the end marker", lines({message(1), comment, kEnd}), {"0 M1", "9 END"}},
      {"only comments", lines({comment, comment, comment, kEnd}), {"9 END"}},
      {"six fields over two lines",
       lines({"2,1/1,12/31", "0:00,23:59:59,\"TWO\"", kEnd}),
       {"2 TWO", "9 END"}},
      {"two records on one line", "0,1/1,12/31,0:00,23:59:59,A," + kEnd + "\r\n", {"0 A", "9 END"}},
      {"a quoted text over two lines",
       lines({"0,1/1,12/31,0:00,23:59:59,\"UP", "DOWN\"", kEnd}),
       {"0 UP\r\nDOWN", "9 END"}},
      {"bare line feeds and blanks before fields",
       "0, 1/1, 12/31, 0:00, 23:59:59, \"A\"\n" + kEnd,
       {"0 A", "9 END"}},
      {"records after the end marker are never read",
       lines({message(1), kEnd, "X,,,", "\"never closed"}),
       {"0 M1", "9 END"}},
      {"the end marker without a line end", lines({message(1)}) + kEnd, {"0 M1", "9 END"}},
      {"blank lines between records are skipped",
       lines({"", message(1), "", "   ", "\t", comment, "", kEnd}),
       {"0 M1", "9 END"}},
      {"a record that ends in a comma, the empty line after it skipped",
       lines({"0,1/1,12/31,0:00,23:59:59,\"A\",", kEnd}),
       {"0 A", "9 END"}},
      {"text after a closing quote is dropped",
       lines({"0,1/1,12/31,0:00,23:59:59,\"HELLO\" WORLD", kEnd}),
       {"0 HELLO", "9 END"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(slots(load(c.bytes)), c.slots);
  }
  const MessageTable kana = load(lines({"0,1/1,12/31,0:00,23:59:59,\"\xb1\x82\xa0@1\"", kEnd}));
  EXPECT_EQ(kana.text[0].length(), 4);
  EXPECT_EQ(kana.text[0].code(0), 0xB1);
}

// A file saved as UTF-8, with a byte order mark or without one, is converted
// to code page 932 as it loads: its half-width katakana draw as before, and a
// character that code page 932 cannot hold becomes a blank, told in the
// report with its place. Plain ASCII, and bytes that are no UTF-8, are read
// as code page 932, as every file was before.
TEST(MessageLoader, ReadsUtf8AndCodePage932) {
  using Encoding = MessageFileReport::Encoding;
  const std::string bom = "\xEF\xBB\xBF";
  struct Case {
    const char* what;
    std::string bytes;
    Encoding encoding;
    std::string text;  // slot 0's, as code page 932 bytes
    std::vector<std::string> unheld;
  };
  const std::vector<Case> cases = {
      {"UTF-8 katakana",
       lines({"0,1/1,12/31,0:00,23:59:59,\"ｻｶﾅ ﾀﾞ\"", kEnd}),
       Encoding::Utf8,
       "\xBB\xB6\xC5 \xC0\xDE",
       {}},
      {"UTF-8 with a kanji and characters code page 932 lacks",
       lines({"0,1/1,12/31,0:00,23:59:59,\"魚☺É!\"", kEnd}),
       Encoding::Utf8,
       "\x8B\x9B  !",
       {"2 ☺", "3 É"}},
      {"a byte order mark before ASCII",
       bom + lines({message(1), kEnd}),
       Encoding::Utf8WithByteOrderMark,
       "M1",
       {}},
      {"a byte order mark before a comment and katakana",
       bom + lines({"7,,,,,\"UTF-8\"", "0,1/1,12/31,0:00,23:59:59,ｱ", kEnd}),
       Encoding::Utf8WithByteOrderMark,
       "\xB1",
       {}},
      {"plain ASCII", lines({message(1), kEnd}), Encoding::CodePage932, "M1", {}},
      {"code page 932 katakana",
       lines({"0,1/1,12/31,0:00,23:59:59,\"\xBB\xB6\xC5\"", kEnd}),
       Encoding::CodePage932,
       "\xBB\xB6\xC5",
       {}},
      {"code page 932 double-byte",
       lines({"0,1/1,12/31,0:00,23:59:59,\"\x8B\x9B\"", kEnd}),
       Encoding::CodePage932,
       "\x8B\x9B",
       {}},
      {"UTF-8 but for one byte",
       lines({"0,1/1,12/31,0:00,23:59:59,\"ｱ\xB1\"", kEnd}),
       Encoding::CodePage932,
       "\xEF\xBD\xB1\xB1",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MessageTable table;
    std::int16_t cursor = 0;
    MessageFileReport report;
    loadMessageTable(writeMessageFile(c.bytes), table, cursor, &report);
    EXPECT_EQ(report.encoding, c.encoding);
    EXPECT_EQ(table.text[0].toBytes(), c.text);
    EXPECT_EQ(table.kind[1], MessageTable::kEndMarker);
    ASSERT_EQ(report.slotPlaces.size(), 2u);
    EXPECT_EQ(report.slotPlaces[0].line, c.bytes.find("7,,") == std::string::npos ? 1 : 2);
    std::vector<std::string> unheld;
    for (const auto& one : report.unheld) {
      EXPECT_EQ(one.slot, 0);
      EXPECT_STREQ(one.field, "text");
      unheld.push_back(std::to_string(one.position) + " " + one.utf8);
    }
    EXPECT_EQ(unheld, c.unheld);
  }
}

// What the fields dropped after a closing quote is told, for the checker;
// what a comment drops is not, as a comment never shows.
TEST(MessageLoader, ReportsTextAfterAClosingQuote) {
  MessageTable table;
  std::int16_t cursor = 0;
  MessageFileReport report;
  loadMessageTable(
      writeMessageFile(lines({"7,,,,,\"NOTE\" DROPPED", "0,\"1/1\"X,12/31,0:00,23:59:59,\"A\"  ",
                              "0,1/1,12/31,0:00,23:59:59,\"B\"  AND MORE  ", kEnd})),
      table, cursor, &report);
  ASSERT_EQ(report.dropped.size(), 2u);
  EXPECT_EQ(report.dropped[0].slot, 0);
  EXPECT_STREQ(report.dropped[0].field, "from date");
  EXPECT_EQ(report.dropped[0].utf8, "X");
  EXPECT_EQ(report.dropped[1].slot, 1);
  EXPECT_STREQ(report.dropped[1].field, "text");
  EXPECT_EQ(report.dropped[1].utf8, "AND MORE");
}

// 100 messages fit, the end marker in slot 100 however many comments stand
// between them. How a load fails (a 101st message among them) is one table
// for the loader and the whole program: tests/support/MessageFileFailures.h,
// run in tests/faults/MessageFileFaultTest.cpp.
TEST(MessageLoader, HoldsOneHundredMessages) {
  std::vector<std::string> records;
  for (int n = 1; n <= 100; ++n) {
    records.push_back(message(n));
    if (n % 10 == 0) records.push_back("7,,,,,\"TEN MORE\"");
  }
  records.push_back(kEnd);
  const MessageTable table = load(lines(records));
  EXPECT_EQ(table.text[99], "M100"_t);
  EXPECT_EQ(table.kind[100], MessageTable::kEndMarker);
}

}  // namespace
}  // namespace pelorin
