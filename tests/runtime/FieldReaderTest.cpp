#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "runtime/FieldReader.h"
#include "runtime/LinePrinter.h"

namespace pelorin {
namespace {

// One read of a case: a number or a text, with the value it must give, or
// nullopt when the read must fail.
struct ReadNumber {
  std::optional<int> value;
};
struct ReadText {
  std::optional<std::string> value;
};
using Read = std::variant<ReadNumber, ReadText>;

struct Case {
  const char* what;
  std::string bytes;
  std::vector<Read> reads;
};

void runCase(const Case& c) {
  SCOPED_TRACE(c.what);
  FieldReader reader(c.bytes);
  for (size_t i = 0; i < c.reads.size(); ++i) {
    SCOPED_TRACE("read " + std::to_string(i + 1));
    if (const auto* number = std::get_if<ReadNumber>(&c.reads[i])) {
      const auto got = reader.readInteger();
      ASSERT_EQ(got.has_value(), number->value.has_value());
      if (got) {
        EXPECT_EQ(*got, *number->value);
      }
    } else {
      const auto& text = std::get<ReadText>(c.reads[i]);
      const auto got = reader.readText();
      ASSERT_EQ(got.has_value(), text.value.has_value());
      if (got) {
        EXPECT_EQ(std::string(*got), *text.value);
      }
    }
  }
}

ReadNumber number(int value) { return ReadNumber{value}; }
ReadText text(std::string value) { return ReadText{std::move(value)}; }
const ReadNumber kNumberFails{std::nullopt};
const ReadText kTextFails{std::nullopt};

// The rules of sequential reading: a comma or a line end ends a field, blanks
// before a field are skipped, a quoted field keeps its commas, a number also
// ends at a blank, and a read past the end fails.
TEST(FieldReader, TheReadingRules) {
  const std::vector<Case> cases = {
      {"comma ends a field", "12,abc,x", {number(12), text("abc"), text("x"), kTextFails}},
      {"CR LF ends a field", "a\r\nb\r\n", {text("a"), text("b"), kTextFails}},
      {"a lone LF or CR ends a field", "a\nb\rc", {text("a"), text("b"), text("c")}},
      {"leading blanks skipped", "   7,   hello,\tx", {number(7), text("hello"), text("x")}},
      {"blanks inside a text kept", "HELLO WORLD,x", {text("HELLO WORLD"), text("x")}},
      {"quoted field keeps commas",
       "\"HELLO, WORLD\",x",
       {text("HELLO, WORLD"), text("x"), kTextFails}},
      {"quoted field after blanks", "  \"a,b\"  ,c", {text("a,b"), text("c")}},
      {"quoted field at a line end", "\"a\"\r\n\"b\"", {text("a"), text("b"), kTextFails}},
      {"empty quoted field", "\"\",x", {text(""), text("x")}},
      {"empty field between commas", "a,,b", {text("a"), text(""), text("b")}},
      {"number ends at a blank", "12 34\r\n", {number(12), number(34), kNumberFails}},
      {"number then text after a blank",
       " 13 01/04 15:07 X\r\n",
       {number(13), text("01/04 15:07 X"), kTextFails}},
      {"number with blanks before its comma", "7   ,8", {number(7), number(8)}},
      {"negative number", "-3,x", {number(-3), text("x")}},
      {"text that is no number", "abc,1", {kNumberFails}},
      {"empty file", "", {kTextFails, kNumberFails}},
      {"only blanks", "   ", {kTextFails}},
      {"past the end fails again", "1", {number(1), kNumberFails, kTextFails}},
      {"a message record",
       "0,1/1,12/31,0:00:00,23:59:59,\"HELLO, @0\"\r\n9,1/1,12/31,0:00,23:59,\"END\"\r\n",
       {number(0), text("1/1"), text("12/31"), text("0:00:00"), text("23:59:59"), text("HELLO, @0"),
        number(9), text("1/1"), text("12/31"), text("0:00"), text("23:59"), text("END"),
        kNumberFails}},
  };
  for (const Case& c : cases) runCase(c);
}

// A catch log line with a double-byte name reads back whole.
TEST(FieldReader, CodePage932TextsStayWhole) {
  const std::string name = "\x83\x56\x81\x5b\x83\x89\x83\x4a\x83\x93\x83\x58";  // シーラカンス
  const std::string line = " 13 01/04 15:07 " + name + "\r\n";
  FieldReader reader(line);
  EXPECT_EQ(reader.readInteger(), 13);
  EXPECT_EQ(reader.readText(), "01/04 15:07 " + name);
  EXPECT_TRUE(reader.atEnd());
}

// The line counter names the line on which the next field starts.
TEST(FieldReader, CountsLines) {
  FieldReader reader("a\r\n  b\nc,d\r\n\r\ne");
  EXPECT_EQ(reader.line(), 1);
  reader.readText();
  EXPECT_EQ(reader.line(), 2);
  reader.readText();
  EXPECT_EQ(reader.line(), 3);
  reader.readText();
  EXPECT_EQ(reader.line(), 3);
  reader.readText();
  EXPECT_EQ(reader.line(), 4);
}

// Lines that are empty or hold only blanks are skipped where asked, and the
// next field's line is counted past them; a blank line that ends the buffer
// leaves it at its end.
TEST(FieldReader, SkipsBlankLines) {
  FieldReader reader("\r\n  \r\n\t\nA,B\r\n\r\n  C\r\n \n");
  reader.skipBlankLines();
  EXPECT_EQ(reader.line(), 4);
  EXPECT_EQ(reader.readText(), "A");
  reader.skipBlankLines();
  EXPECT_EQ(reader.readText(), "B");
  reader.skipBlankLines();
  EXPECT_EQ(reader.line(), 6);
  EXPECT_EQ(reader.readText(), "C");
  reader.skipBlankLines();
  EXPECT_TRUE(reader.atEnd());
}

// A quote that never closes fails the read, and names the line it opened on;
// a read that fails at the end names none.
TEST(FieldReader, TellsWhereAQuoteOpened) {
  FieldReader reader("A\r\nB\r\n  \"OPEN,\r\nSTILL\r\n");
  reader.readText();
  reader.readText();
  EXPECT_EQ(reader.unclosedQuoteLine(), 0);
  EXPECT_EQ(reader.readText(), std::nullopt);
  EXPECT_EQ(reader.unclosedQuoteLine(), 3);
  EXPECT_EQ(reader.readText(), std::nullopt);
  EXPECT_EQ(reader.unclosedQuoteLine(), 0);
  FieldReader number("1\r\n\"12");
  EXPECT_EQ(number.readInteger(), 1);
  EXPECT_EQ(number.readInteger(), std::nullopt);
  EXPECT_EQ(number.unclosedQuoteLine(), 2);
}

// What stands between a closing quote and the field's end is dropped, and
// told without its blanks.
TEST(FieldReader, TellsWhatAClosingQuoteDrops) {
  FieldReader reader("\"A\" B ,\"C\"  \r\n\"D\"E\"F\",G");
  EXPECT_EQ(reader.readText(), "A");
  EXPECT_EQ(reader.droppedAfterQuote(), "B");
  EXPECT_EQ(reader.readText(), "C");
  EXPECT_EQ(reader.droppedAfterQuote(), "");
  EXPECT_EQ(reader.readText(), "D");
  EXPECT_EQ(reader.droppedAfterQuote(), "E\"F\"");
  EXPECT_EQ(reader.readText(), "G");
  EXPECT_EQ(reader.droppedAfterQuote(), "");
}

// A written number gets a blank for its plus sign and a blank after it, the
// text goes unchanged, and the line ends with CR LF.
TEST(LinePrinter, NumberBlankTextCrLf) {
  EXPECT_EQ(printLine(13, "01/04 15:07 X"), " 13 01/04 15:07 X\r\n");
  EXPECT_EQ(printLine(0, "a"), " 0 a\r\n");
  EXPECT_EQ(printLine(-3, "a"), "-3 a\r\n");
  EXPECT_EQ(printLine(-32768, ""), "-32768 \r\n");
  EXPECT_EQ(printLine(5, "  two  blanks, comma"), " 5   two  blanks, comma\r\n");
}

// What the line printer writes, the field reader reads back.
TEST(LinePrinter, ReadsBack) {
  const std::string bytes = printLine(15, "12/31 23:59 \x8b\xe0\x8b\x9b") + printLine(-1, "z");
  FieldReader reader(bytes);
  EXPECT_EQ(reader.readInteger(), 15);
  EXPECT_EQ(reader.readText(), "12/31 23:59 \x8b\xe0\x8b\x9b");
  EXPECT_EQ(reader.readInteger(), -1);
  EXPECT_EQ(reader.readText(), "z");
  EXPECT_TRUE(reader.atEnd());
  EXPECT_EQ(reader.readInteger(), std::nullopt);
}

}  // namespace
}  // namespace pelorin
