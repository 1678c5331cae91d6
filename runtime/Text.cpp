/*
 * Keeps a code page 932 string as one 16-bit code per character, so that positions and lengths
 * count characters, not bytes. Bytes are paired into codes on the way in and split again on the
 * way out, and UTF-8 is converted by way of those bytes. Characters without a code become a
 * substitute and are listed with their positions, which count from 1 as in mid and find.
 */
#include "runtime/Text.h"

#include <algorithm>
#include <compare>
#include <optional>

#include "runtime/Cp932.h"
#include "runtime/Utf8.h"

namespace pelorin {

namespace {

using cp932::isLeadByte;

// The length of the UTF-8 sequence a byte starts; a stray byte is one.
std::size_t utf8Length(unsigned char byte) {
  if (byte >= 0xF0 && byte <= 0xF7) return 4;
  if (byte >= 0xE0) return byte <= 0xEF ? 3 : 1;
  if (byte >= 0xC0) return 2;
  return 1;
}

// Converts whole runs, and halves a run that holds a character without a
// code until that character stands alone, so a long text with a few such
// characters costs few conversions.
void convertRun(std::string_view utf8, CharCode substitute, Text& out,
                std::vector<Text::Unheld>& unheld) {
  if (utf8.empty()) return;
  if (const auto bytes = cp932::fromUtf8(utf8)) {
    out += Text::fromBytes(*bytes);
    return;
  }
  // Cut to what is left, since a sequence broken off at the end announces more bytes than there
  // are.
  const std::size_t first = std::min(utf8Length(static_cast<unsigned char>(utf8[0])), utf8.size());
  if (first == utf8.size()) {
    const bool wellFormed = isWellFormedUtf8(utf8);
    // Taken before the substitute is appended, so the position is the substitute's own.
    unheld.push_back(
        Text::Unheld{out.length() + 1, wellFormed ? std::string(utf8) : "\xEF\xBF\xBD"});
    out += Text::character(substitute);
    return;
  }
  std::size_t half = utf8.size() / 2;
  while (half > 0 && utf8::isContinuation(static_cast<unsigned char>(utf8[half]))) --half;
  // The first character reaches past the middle: with 4 bytes of it in a run of 5, half goes 2, 1,
  // 0, and 4 is taken instead. Neither part is ever empty, so the recursion ends.
  if (half == 0) half = first;
  convertRun(utf8.substr(0, half), substitute, out, unheld);
  convertRun(utf8.substr(half), substitute, out, unheld);
}

}  // namespace

Text Text::fromBytes(std::string_view bytes) {
  Text text;
  text.chars_.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    // 0x82 0xA0 becomes the one code 0x82A0; a lead byte at the very end stays a code by itself.
    if (isLeadByte(byte) && i + 1 < bytes.size()) {
      const auto trail = static_cast<unsigned char>(bytes[++i]);
      text.chars_.push_back(static_cast<char16_t>(byte << 8 | trail));
    } else {
      text.chars_.push_back(static_cast<char16_t>(byte));
    }
  }
  return text;
}

Text Text::fromUtf8(std::string_view utf8) {
  std::vector<Unheld> unheld;
  return fromUtf8(utf8, '?', unheld);
}

Text Text::fromUtf8(std::string_view utf8, CharCode substitute, std::vector<Unheld>& unheld) {
  Text text;
  convertRun(utf8, substitute, text, unheld);
  return text;
}

Text Text::repeat(int count, CharCode code) {
  Text text;
  // A negative count gives an empty text; cast to size_t it would be a huge length.
  if (count > 0) text.chars_.assign(static_cast<size_t>(count), static_cast<char16_t>(code));
  return text;
}

std::string Text::toBytes() const {
  std::string bytes;
  bytes.reserve(chars_.size() * 2);
  for (const char16_t c : chars_) {
    if (c > 0xFF) bytes.push_back(static_cast<char>(c >> 8));
    bytes.push_back(static_cast<char>(c & 0xFF));
  }
  return bytes;
}

std::string Text::toUtf8() const {
  std::string bytes = toBytes();
  // A lead byte without its second byte is a character of its own and shows
  // as one; a converter would hold it back, waiting for more.
  const bool loneLead =
      !empty() && chars_.back() <= 0xFF && isLeadByte(static_cast<unsigned char>(chars_.back()));
  if (loneLead) bytes.pop_back();
  std::string utf8 = cp932::toUtf8(bytes);
  if (loneLead) utf8 += "\xEF\xBF\xBD";
  return utf8;
}

Text Text::mid(int start, int length) const {
  Text text;
  // The length is not shortened to match: mid(0, 3) gives the first three characters.
  if (start < 1) start = 1;
  const auto from = static_cast<size_t>(start - 1);
  if (from >= chars_.size()) return text;
  text.chars_ = length < 0 ? chars_.substr(from) : chars_.substr(from, static_cast<size_t>(length));
  return text;
}

int Text::find(CharCode code) const {
  const auto at = chars_.find(static_cast<char16_t>(code));
  return at == std::u16string::npos ? 0 : static_cast<int>(at) + 1;
}

std::strong_ordering operator<=>(const Text& a, const Text& b) {
  const int common = std::min(a.length(), b.length());
  for (int i = 0; i < common; ++i) {
    // Whole codes are compared, not bytes: the single byte 0xB1 sorts before 0x889F, though 0x88
    // is the smaller first byte.
    if (const auto order = a.code(i) <=> b.code(i); order != std::strong_ordering::equal)
      return order;
  }
  return a.length() <=> b.length();
}

bool isWellFormedUtf8(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    if (!utf8::nextCharacter(bytes, at)) return false;
  }
  return true;
}

Text operator""_t(const char* ascii, size_t length) {
  return Text::fromBytes(std::string_view(ascii, length));
}

}  // namespace pelorin
