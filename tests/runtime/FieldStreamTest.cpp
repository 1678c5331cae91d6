#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "runtime/FieldReader.h"
#include "runtime/FieldStream.h"

namespace pelorin {
namespace {

// The bytes handed out a piece at a time, as a file would; `furthest` is the
// end of the furthest piece asked for.
struct MemorySource {
  std::string bytes;
  std::uint64_t furthest = 0;
  PieceSource source() {
    return [this](std::uint64_t offset, char* into, std::size_t size) {
      furthest = std::max<std::uint64_t>(furthest, offset + size);
      const std::string_view piece =
          std::string_view(bytes).substr(std::min<std::size_t>(offset, bytes.size()), size);
      std::copy(piece.begin(), piece.end(), into);
      return piece.size();
    };
  }
};

// What one read gave: a number, a text, or nothing for a read that failed.
using Field = std::variant<std::monostate, int, std::string>;
enum class Kind { Number, Text };

// The fields the reads of `kinds`, over and over, give until one fails.
template <typename Reader>
std::vector<Field> readUntilFailure(Reader& reader, const std::vector<Kind>& kinds) {
  std::vector<Field> fields;
  for (std::size_t turn = 0;; ++turn) {
    if (kinds[turn % kinds.size()] == Kind::Number) {
      const auto number = reader.readInteger();
      if (!number) break;
      fields.emplace_back(int{*number});
    } else {
      const auto text = reader.readText();
      if (!text) break;
      fields.emplace_back(std::string(*text));
    }
  }
  fields.emplace_back(std::monostate{});
  return fields;
}

const std::vector<std::vector<Kind>> kReadOrders = {
    {Kind::Text},
    {Kind::Number},
    {Kind::Number, Kind::Text},
    // A message record: a number and five texts.
    {Kind::Number, Kind::Text, Kind::Text, Kind::Text, Kind::Text, Kind::Text},
};

// Every way the field rules can go, and the places where a piece may end in
// the middle of one: inside a quote, between CR and LF, inside a long field.
const std::vector<std::string> kSamples = {
    "12,abc,x",
    "a\r\nb\r\n",
    "a\nb\rc",
    "   7,   hello,\tx",
    "\"HELLO, WORLD\",x",
    "  \"a,b\"  ,c",
    "\"a\"\r\n\"b\"",
    "\"\",x",
    "a,,b",
    "12 34\r\n",
    " 13 01/04 15:07 X\r\n 2 01/05 07:00 Y\r\n",
    "7   ,8",
    "-3,x",
    "abc,1",
    "",
    "   ",
    "1",
    "\"A\" B ,\"C\"  \r\n\"D\"E\"F\",G",
    "A\r\nB\r\n  \"OPEN,\r\nSTILL\r\n",
    "\"12\",\"-32768\",\"32768\",\"+-5\",\"1 2\"",
    "+7,-0,--1,+,-,99999,32767,-32768,-32769",
    "0,1/1,12/31,0:00:00,23:59:59,\"HELLO, @0\"\r\n9,1/1,12/31,0:00,23:59,\"END\"\r\n",
    std::string(100, 'x') + "," + std::string(70, ' ') + "\"" + std::string(90, 'q') + "\",5",
    "5\r\r\n\n 6 \t\r\n7",
};

// Each read gives what FieldReader gives over the whole bytes, in pieces of
// every size, until the first read that fails, which fails in both.
TEST(FieldStream, ReadsAsFieldReaderInPiecesOfAnySize) {
  for (const std::string& bytes : kSamples) {
    for (const auto& kinds : kReadOrders) {
      FieldReader whole(bytes);
      const std::vector<Field> expected = readUntilFailure(whole, kinds);
      for (const std::size_t pieceSize : {1, 2, 3, 5, 8, 64, 4096}) {
        MemorySource memory{bytes};
        const PieceSource source = memory.source();
        FieldStream stream(source, pieceSize);
        EXPECT_EQ(readUntilFailure(stream, kinds), expected)
            << testing::PrintToString(bytes) << " in pieces of " << pieceSize << ", "
            << kinds.size() << " kinds";
      }
    }
  }
}

using Records = std::vector<std::pair<int, std::string>>;

// What readIntegersAndTexts delivers, and how it ends.
struct RecordsRead {
  Records records;
  FieldStream::Outcome outcome;
  std::uint64_t furthest;  // the furthest byte the stream asked for
};

RecordsRead readRecords(std::string bytes, std::size_t pieceSize) {
  MemorySource memory{std::move(bytes)};
  const PieceSource source = memory.source();
  FieldStream stream(source, pieceSize);
  Records records;
  const FieldStream::Outcome outcome =
      stream.readIntegersAndTexts([&records](std::int16_t number, std::string_view text) {
        records.emplace_back(number, text);
      });
  return {records, outcome, memory.furthest};
}

// A record of a number and a text comes out as FieldReader's skipBlankLines,
// readInteger and readText give it, whether its line has the plain shape or
// not, for many sources built from the bytes that matter, in pieces of any
// size.
TEST(FieldStream, ReadsRecordsAsTheFieldsDo) {
  // A text as long as a few small pieces.
  const std::string longText(20, 'L');
  const std::vector<std::string> parts = {
      " ", "\t",    "3", "12", "-", "+", "99999", ",", "\"", "\r\n", "\n", "\r", "03/12 14:05 A",
      "x", longText};
  std::mt19937 random(2026);
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    for (int r = static_cast<int>(random() % 6); r > 0; --r) {
      if (random() % 3 != 0) {
        bytes += " " + std::to_string(random() % 16) + std::string(1 + random() % 4, ' ') +
                 "03/12 14:05 A\r\n";
      } else {
        for (int p = static_cast<int>(random() % 7); p >= 0; --p)
          bytes += parts[random() % parts.size()];
      }
    }
    Records expected;
    FieldReader whole(bytes);
    while (true) {
      whole.skipBlankLines();
      const auto number = whole.readInteger();
      if (!number) break;
      const auto text = whole.readText();
      if (!text) break;
      expected.emplace_back(*number, *text);
    }
    const std::size_t pieceSize = 1 + random() % 24;
    ASSERT_EQ(readRecords(bytes, pieceSize).records, expected)
        << testing::PrintToString(bytes) << " in pieces of " << pieceSize;
  }
}

// After the last record the reading ends, or meets the damage that ends
// it; a long source damaged near its start is read no further than two
// pieces past the damaged line.
TEST(FieldStream, TellsTheEndFromDamage) {
  std::string plain;
  for (int i = 0; i < 20'000; ++i) plain += " 3 03/12 14:05 A\r\n";
  const Records first = {{3, "A"}};
  constexpr auto kEnd = FieldStream::Outcome::End;
  constexpr auto kDamage = FieldStream::Outcome::Unreadable;
  constexpr std::size_t kAll = 0;
  const struct {
    const char* what;
    std::string bytes;
    Records records;
    FieldStream::Outcome outcome;
    std::size_t damagedLineEnd;  // for a long source, where the damaged line ends
  } cases[] = {
      {"nothing", "", {}, kEnd, kAll},
      {"a line", " 3 A\r\n", first, kEnd, kAll},
      {"a line without its end", " 3 A", first, kEnd, kAll},
      {"blank lines after it", " 3 A\r\n\r\n \t\r\n  ", first, kEnd, kAll},
      {"a number without a text", " 3 A\r\n 5", first, kDamage, kAll},
      {"a number alone on the last line", " 3 A\r\n 5 \r\n", first, kDamage, kAll},
      {"a word for a number", " 3 A\r\nx3 A\r\n" + plain, first, kDamage, 12},
      {"a number too large", " 3 A\r\n 99999 A\r\n" + plain, first, kDamage, 16},
      {"a quoted number that never closes", " 3 A\r\n\"3 A\r\n" + plain, first, kDamage, 12},
      {"a quote that never closes", " 3 A\r\n 4 \"A\r\n" + plain, first, kDamage, kAll},
  };
  for (const auto& c : cases) {
    for (const std::size_t pieceSize : {1, 3, 64, 4096}) {
      SCOPED_TRACE(std::string(c.what) + " in pieces of " + std::to_string(pieceSize));
      const RecordsRead read = readRecords(c.bytes, pieceSize);
      EXPECT_EQ(read.records, c.records);
      EXPECT_EQ(read.outcome, c.outcome);
      if (c.damagedLineEnd != kAll) {
        EXPECT_LE(read.furthest, c.damagedLineEnd + 2 * pieceSize);
      }
    }
  }
}

// A prefix is dropped only where the bytes start with all of it; part of it
// stays to be read.
TEST(FieldStream, SkipsAPrefixOnlyWhereItStands) {
  const std::string bom = "\xEF\xBB\xBF";
  const std::string half = bom.substr(0, 2);
  const struct {
    std::string bytes;
    bool skipped;
    std::optional<std::string> text;
  } cases[] = {
      {bom + "A,B", true, "A"}, {bom, true, std::nullopt},     {half + "A", false, half + "A"},
      {half, false, half},      {"A" + bom, false, "A" + bom}, {"", false, std::nullopt},
  };
  for (const auto& c : cases) {
    for (const std::size_t pieceSize : {1, 2, 64}) {
      SCOPED_TRACE(testing::PrintToString(c.bytes) + " in pieces of " + std::to_string(pieceSize));
      MemorySource memory{c.bytes};
      const PieceSource source = memory.source();
      FieldStream stream(source, pieceSize);
      EXPECT_EQ(stream.skipPrefix(bom), c.skipped);
      const auto text = stream.readText();
      ASSERT_EQ(text.has_value(), c.text.has_value());
      if (text) {
        EXPECT_EQ(*text, *c.text);
      }
    }
  }
}

}  // namespace
}  // namespace pelorin
