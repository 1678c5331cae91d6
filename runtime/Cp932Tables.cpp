// Code page 932 through tables read from ICU's Shift_JIS and committed
// (Cp932Tables.h, written by MakeCp932Tables.cpp), which convert as ICU does:
// ICU's converter and its data would cost the window about a megabyte of
// memory for a few thousand characters, and Windows' converter parts from
// ICU's in a few control bytes. So every platform converts byte for byte
// alike.
#include "runtime/Cp932Tables.h"

#include <algorithm>
#include <iterator>

#include "runtime/Cp932.h"
#include "runtime/Utf8.h"

namespace pelorin::cp932 {

namespace {

namespace t = tables;

// Closes the gap between the two lead ranges: 0x81 to 0x9F give 0 to 30, 0xE0 to 0xFC give 31 to
// 59. A byte that isLeadByte refuses would index outside the table.
int leadIndex(unsigned char lead) { return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 0x1F; }

// The character of a pair, or a mark of the tables.
char16_t pairUnit(unsigned char lead, unsigned char trail) {
  if (trail < t::kFirstTrail || trail > t::kLastTrail) return t::kSplit;
  return t::kRows[t::kRowOfLead[leadIndex(lead)]][trail - t::kFirstTrail];
}

// Also serves as the sort key of kByUnicode, which holds codes alone: the forward tables supply
// the character for each.
char16_t codeUnit(std::uint16_t code) {
  if (code <= 0xFF) return t::kSingle[code];
  return pairUnit(static_cast<unsigned char>(code >> 8), static_cast<unsigned char>(code & 0xFF));
}

void appendUtf8(std::string& out, char16_t unit) {
  if (unit < 0x80) {
    out += static_cast<char>(unit);
  } else if (unit < 0x800) {
    out += static_cast<char>(0xC0 | unit >> 6);
    out += static_cast<char>(0x80 | (unit & 0x3F));
  } else {
    // U+3042, for example, becomes E3 81 82.
    out += static_cast<char>(0xE0 | unit >> 12);
    out += static_cast<char>(0x80 | (unit >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (unit & 0x3F));
  }
}

void appendUnit(std::string& out, char16_t unit) {
  if (unit != t::kNothing) appendUtf8(out, unit);
}

// The code of a character, or nothing.
std::optional<std::uint16_t> codeOf(char32_t unicode) {
  // Without this test the cast below would cut a larger value down to a different character.
  if (unicode > 0xFFFF) return std::nullopt;
  const auto unit = static_cast<char16_t>(unicode);
  const auto* const end = t::kByUnicode + std::size(t::kByUnicode);
  // The binary search needs kByUnicode in ascending order of codeUnit; reordering it or changing a
  // forward table can make characters unfindable.
  const auto* const at = std::partition_point(
      t::kByUnicode, end, [unit](std::uint16_t code) { return codeUnit(code) < unit; });
  if (at != end && codeUnit(*at) == unit) return *at;
  // Asked only after the main table misses. Its entries carry their own character, so a code here
  // need not decode back to the character that led to it.
  const auto* const otherEnd = t::kOtherway + t::kOtherwayCount;
  const auto* const other = std::partition_point(
      t::kOtherway, otherEnd, [unit](const t::Otherway& entry) { return entry.unicode < unit; });
  if (other != otherEnd && other->unicode == unit) return other->code;
  return std::nullopt;
}

}  // namespace

std::string toUtf8(std::string_view bytes) {
  std::string utf8;
  // A pair of two bytes gives up to three in UTF-8; text that needs more simply makes the string
  // grow.
  utf8.reserve(bytes.size() * 3 / 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    // A lead byte at the very end has no trail to read, so it is looked up as a single byte.
    if (!isLeadByte(byte) || i + 1 == bytes.size()) {
      appendUnit(utf8, t::kSingle[byte]);
      continue;
    }
    const auto trail = static_cast<unsigned char>(bytes[++i]);
    const char16_t unit = pairUnit(byte, trail);
    // The trail byte is not swallowed: it gets its own single-byte entry after the substitute for
    // the lead.
    if (unit == t::kSplit) {
      appendUnit(utf8, t::kLeadSubstitute);
      appendUnit(utf8, t::kSingle[trail]);
    } else {
      appendUnit(utf8, unit);
    }
  }
  return utf8;
}

std::optional<std::string> fromUtf8(std::string_view utf8) {
  std::string bytes;
  bytes.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    // The loop has no step of its own; nextCharacter has to move `at` forward.
    const auto unicode = utf8::nextCharacter(utf8, at);
    if (!unicode) return std::nullopt;
    const auto code = codeOf(*unicode);
    if (!code) return std::nullopt;
    // The lead byte goes first: code 0x82A0 is written as 82 A0.
    if (*code > 0xFF) bytes += static_cast<char>(*code >> 8);
    bytes += static_cast<char>(*code & 0xFF);
  }
  return bytes;
}

}  // namespace pelorin::cp932
