#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Text.h"

namespace pelorin {
namespace {

std::vector<int> codesOf(const Text& text) {
  std::vector<int> codes;
  codes.reserve(static_cast<size_t>(text.length()));
  for (int i = 0; i < text.length(); ++i) codes.push_back(text.code(i));
  return codes;
}

// A double-byte character is one character carrying its signed 16-bit code;
// every other byte is a character of its own.
TEST(TextSplitting, LeadBytesTakeTheNextByte) {
  struct Case {
    std::string bytes;
    std::vector<int> codes;
  };
  const std::vector<Case> cases = {
      {"AB", {'A', 'B'}},
      {"\x82\xa0", {static_cast<std::int16_t>(0x82A0)}},
      {"A\x82\xa0Z", {'A', static_cast<std::int16_t>(0x82A0), 'Z'}},
      // The edges of the two lead byte ranges.
      {"\x80\x41", {0x80, 0x41}},
      {"\x81\x40", {static_cast<std::int16_t>(0x8140)}},
      {"\x9f\xfc", {static_cast<std::int16_t>(0x9FFC)}},
      {"\xa0\x41", {0xA0, 0x41}},
      {"\xdf\x41", {0xDF, 0x41}},
      {"\xe0\x40", {static_cast<std::int16_t>(0xE040)}},
      {"\xfc\x4b", {static_cast<std::int16_t>(0xFC4B)}},
      {"\xfd\x41", {0xFD, 0x41}},
      // Half-width katakana are single bytes.
      {"\xb1\xb2", {0xB1, 0xB2}},
      // A lead byte takes whatever follows, even a comma or a line end.
      {"\x82,", {static_cast<std::int16_t>(0x822C)}},
      // A lead byte with nothing after it at the end of a file.
      {"A\x82", {'A', 0x82}},
      {"\x82", {0x82}},
      {"", {}},
  };
  for (const Case& c : cases) {
    const Text text = Text::fromBytes(c.bytes);
    EXPECT_EQ(codesOf(text), c.codes) << "bytes of length " << c.bytes.size();
    EXPECT_EQ(text.toBytes(), c.bytes) << "the bytes come back exactly";
  }
}

// Double-byte codes are negative, as the program's character codes are.
TEST(TextSplitting, DoubleByteCodesAreSigned) {
  const Text text = Text::fromBytes("\x82\xa0");
  EXPECT_EQ(text.firstCode(), -32096);
  EXPECT_EQ(Text().firstCode(), 0);
  EXPECT_EQ(Text::character(text.firstCode()), text);
}

// Conversion for display goes through code page 932, including the characters
// that differ from plain Shift_JIS and the half-width katakana, through the
// same tables on every platform.
TEST(TextConversion, CodePage932ToUnicode) {
  struct Case {
    std::string bytes;
    std::string utf8;
  };
  const std::vector<Case> cases = {
      {"Pelorin", "Pelorin"},
      {"\x82\xa0", "あ"},
      {"\xb1\xdf", "\uFF71\uFF9F"},  // half-width katakana
      {"\x81\x60", "\uFF5E"},        // the wave dash of code page 932
      {"\x81\x5f", "\uFF3C"},        // full-width backslash
      {"\x87\x40", "①"},             // an NEC special character
      {"\x5c", "\\"},                // a backslash, not a yen sign
      {"\x81\x9a\x81\x9a", "★★"},
      {"\x8b\xe0\x8b\x9b", "金魚"},
      {"\x88\x9f\x98\x72\x98\x9f\xea\xa4", "亜腕弌熙"},  // each kanji level's ends
      {"\x87\x54\x87\x82\x87\x8a", "Ⅰ№㈱"},              // NEC row 13
      {"\xfa\x40\xfa\x5c\xfb\xfc", "ⅰ纊髙"},             // IBM extensions
      {"\xf0\x40", "\uE000"},                            // the first user-defined character
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Text::fromBytes(c.bytes).toUtf8(), c.utf8) << c.utf8;
    EXPECT_EQ(Text::fromUtf8(c.utf8).toBytes(), c.bytes) << c.utf8;
  }
}

// Code page 932 holds some characters twice, in the NEC and IBM rows: each
// code shows its character, and the character goes back to the one code
// Windows writes for it.
TEST(TextConversion, DoubledCharactersWriteOneCode) {
  struct Case {
    std::string bytes;
    std::string utf8;
    std::string written;
  };
  const std::vector<Case> cases = {
      {"\xfa\x4a", "Ⅰ", "\x87\x54"},   // IBM's Roman numeral, NEC's code
      {"\xed\x40", "纊", "\xfa\x5c"},  // NEC's selection of IBM's kanji, IBM's code
      {"\xee\xef", "ⅰ", "\xfa\x40"},
      {"\x87\x90", "≒", "\x81\xe0"},  // NEC's mathematical signs, JIS's codes
      {"\xfa\x54", "￢", "\x81\xca"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Text::fromBytes(c.bytes).toUtf8(), c.utf8) << c.utf8;
    EXPECT_EQ(Text::fromUtf8(c.utf8).toBytes(), c.written) << c.utf8;
  }
}

// A byte or pair that is no character shows as a substitute of its own, and
// the characters around it come through; the bytes themselves stay as read.
TEST(TextConversion, InvalidBytesShowAsSubstitutes) {
  struct Case {
    std::string bytes;
    std::string utf8;
  };
  const std::vector<Case> cases = {
      {"a\xa0z", "a\x1az"},
      {"\xfd\xfe\xff", "\x1a\x1a\x1a"},
      {"\x82\xa0\x85\x40\x82\xa2", "あ\uFFFDい"},  // a pair nobody assigned
      {"\xb1\xa0\x8b\x9b", "\uFF71\x1a魚"},
  };
  for (const Case& c : cases) {
    const Text text = Text::fromBytes(c.bytes);
    EXPECT_EQ(text.toUtf8(), c.utf8) << testing::PrintToString(c.bytes);
    EXPECT_EQ(text.toBytes(), c.bytes);
  }
}

// Where ICU and Windows' own converter part, every platform converts as ICU
// does: it swaps the control codes 0x1A, 0x1C and 0x7F round, as IBM's code
// pages do, and has no character for 0x80 (Windows keeps all four as they are).
TEST(TextConversion, ControlBytesConvertAsIcuEverywhere) {
  EXPECT_EQ(Text::fromBytes("\x1a\x1c\x7f\x80").toUtf8(), "\x1c\x7f\x1a\x1a");
  EXPECT_EQ(Text::fromUtf8("\x1c\x7f\x1a").toBytes(), "\x1a\x1c\x7f");
  EXPECT_EQ(Text::fromBytes("\t\r\n").toUtf8(), "\t\r\n");
}

// The program's own texts convert to one character per Japanese character.
TEST(TextConversion, ProgramTextsCountCharacters) {
  const Text bite = Text::fromUtf8("★★ きたっ！ ★★");
  EXPECT_EQ(bite.length(), 10);
  EXPECT_EQ(bite.toUtf8(), "★★ きたっ！ ★★");
  EXPECT_EQ(Text::fromUtf8("サッコファリンクス").length(), 9);
  EXPECT_EQ(Text::fromUtf8("ｱｲｳ").length(), 3);
  EXPECT_EQ(Text::fromUtf8("ｱｲｳ").toBytes(), "\xb1\xb2\xb3");
}

// A character that code page 932 cannot hold becomes "?".
// Look-alikes do not count: a yen sign is no backslash, an overline no tilde,
// and the wave dash of JIS is not the full-width tilde code page 932 has.
TEST(TextConversion, UnencodableBecomesQuestionMark) {
  EXPECT_EQ(Text::fromUtf8("a\u00e9b").toBytes(), "a?b");
  EXPECT_EQ(Text::fromUtf8("\u00e9\U0001F600\u3042").toBytes(), "??\x82\xa0");
  EXPECT_EQ(Text::fromUtf8("\u00a5\u203e\u301c").toBytes(), "???");
}

// An author's UTF-8 text: each character code page 932 cannot hold becomes
// the substitute and is told with its place among the converted characters;
// a byte that is no UTF-8 is told as U+FFFD.
TEST(TextConversion, AuthorsTextsTellWhatCodePage932CannotHold) {
  struct Case {
    std::string utf8;
    std::string bytes;
    std::vector<std::string> unheld;
  };
  const std::vector<Case> cases = {
      {"ｱｲｳ 魚", "\xb1\xb2\xb3 \x8b\x9b", {}},
      {"a\u00e9b", "a b", {"2 \u00e9"}},
      {"\u00e9\U0001F600\u3042", "  \x82\xa0", {"1 \u00e9", "2 \U0001F600"}},
      {"\U0001F600", " ", {"1 \U0001F600"}},
      {"AB\xff", "AB ", {"3 \uFFFD"}},
      {"\xe3\x81", " ", {"1 \uFFFD"}},
      {"", "", {}},
      // A byte order mark inside a text is a character without a code, told
      // wherever it stands; the files' own marks are the readers' to skip.
      {"\n\n\n\uFEFF", "\n\n\n ", {"4 \uFEFF"}},
      {"\uFEFFab", " ab", {"1 \uFEFF"}},
      {"a\uFEFF\uFEFFb", "a  b", {"2 \uFEFF", "3 \uFEFF"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    std::vector<Text::Unheld> unheld;
    EXPECT_EQ(Text::fromUtf8(c.utf8, ' ', unheld).toBytes(), c.bytes);
    std::vector<std::string> told;
    told.reserve(unheld.size());
    for (const auto& one : unheld) told.push_back(std::to_string(one.position) + " " + one.utf8);
    EXPECT_EQ(told, c.unheld);
  }
  // A long text with one such character far inside it keeps every other.
  const std::string longText = std::string(5000, 'A') + "\u00e9" + std::string(5000, 'B');
  std::vector<Text::Unheld> unheld;
  const Text text = Text::fromUtf8(longText, '_', unheld);
  EXPECT_EQ(text.toBytes(), std::string(5000, 'A') + "_" + std::string(5000, 'B'));
  ASSERT_EQ(unheld.size(), 1u);
  EXPECT_EQ(unheld[0].position, 5001);
}

// UTF-8 by its rules, and what breaks them.
TEST(TextConversion, WellFormedUtf8) {
  const struct {
    std::string bytes;
    bool wellFormed;
  } cases[] = {
      {"", true},
      {"ASCII", true},
      {"\u00e9\u3042\U0001F600\U0010FFFF", true},
      {"\x80", false},              // a stray continuation byte
      {"\xc3", false},              // a lead byte at the end
      {"\xc3\x41", false},          // a lead byte without its continuation
      {"\xc0\xaf", false},          // an overlong "/"
      {"\xe0\x80\xaf", false},      // an overlong "/" in three bytes
      {"\xed\xa0\x80", false},      // a surrogate
      {"\xf4\x90\x80\x80", false},  // above U+10FFFF
      {"\xb1\xb2", false},          // half-width katakana in code page 932
      {"\x82\xa0", false},          // a double-byte character of code page 932
  };
  for (const auto& c : cases) EXPECT_EQ(isWellFormedUtf8(c.bytes), c.wellFormed) << c.bytes;
}

// A lead byte left without its second byte prints as one replacement
// character rather than vanishing.
TEST(TextConversion, LoneLeadByteShowsAsOneCharacter) {
  EXPECT_EQ(Text::fromBytes("A\x82").toUtf8(), "A\uFFFD");
  EXPECT_EQ(Text::fromBytes("\x82\xa0\xe0").toUtf8(), "\u3042\uFFFD");
}

// mid, left and find count characters, 1-based, and cut at the end.
TEST(TextOperations, SliceAndFindByCharacter) {
  const Text text = Text::fromUtf8("XMAS IN あ/MERRY");
  EXPECT_EQ(text.length(), 15);
  EXPECT_EQ(text.find('/'), 10);
  EXPECT_EQ(text.find('@'), 0);
  EXPECT_EQ(text.find(Text::fromUtf8("あ").firstCode()), 9);
  EXPECT_EQ(text.left(9), Text::fromUtf8("XMAS IN あ"));
  EXPECT_EQ(text.mid(11), "MERRY"_t);
  EXPECT_EQ(text.mid(11, 2), "ME"_t);
  EXPECT_EQ(text.mid(14, 10), "RY"_t);
  EXPECT_EQ(text.mid(16), Text());
  EXPECT_EQ(text.mid(40, 3), Text());
  EXPECT_EQ(text.left(0), Text());
  EXPECT_EQ(text.mid(1), text);
}

// blanks and repeat build n copies; a count of 0 or less builds nothing.
TEST(TextOperations, BlanksAndRepeat) {
  EXPECT_EQ(Text::blanks(13).toBytes(), std::string(13, ' '));
  EXPECT_EQ(Text::repeat(5, ';').toBytes(), ";;;;;");
  EXPECT_EQ(Text::repeat(2, Text::fromUtf8("★").firstCode()).toUtf8(), "★★");
  EXPECT_TRUE(Text::repeat(0, ';').empty());
  EXPECT_TRUE(Text::blanks(-3).empty());
}

// Texts compare by character codes, a prefix first.
TEST(TextOperations, CompareByCodesPrefixFirst) {
  EXPECT_LT("01/04"_t, "01/05"_t);
  EXPECT_LT("12/24"_t, "12/31"_t);
  EXPECT_LT("9:00"_t, "9:00:00"_t);
  EXPECT_GT("9:00"_t, "21:00:00"_t);
  EXPECT_LT(Text(), "0"_t);
  EXPECT_EQ("ABC"_t <=> "ABC"_t, std::strong_ordering::equal);
}

}  // namespace
}  // namespace pelorin
