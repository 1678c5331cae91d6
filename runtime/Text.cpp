#include "runtime/Text.h"

#include <algorithm>

#include "runtime/Cp932.h"

namespace pelorin {

namespace {

using cp932::isLeadByte;

// The length of the UTF-8 sequence a byte starts; a stray byte is one.
size_t utf8Length(unsigned char byte) {
  if (byte >= 0xF0 && byte <= 0xF7) return 4;
  if (byte >= 0xE0) return byte <= 0xEF ? 3 : 1;
  if (byte >= 0xC0) return 2;
  return 1;
}

}  // namespace

Text Text::fromBytes(std::string_view bytes) {
  Text text;
  text.chars_.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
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
  if (const auto bytes = cp932::fromUtf8(utf8)) return fromBytes(*bytes);
  // A character without a code: each is converted alone, and only that one
  // becomes a plain "?".
  std::string bytes;
  for (size_t i = 0; i < utf8.size();) {
    const size_t length =
        std::min(utf8Length(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
    const auto one = cp932::fromUtf8(utf8.substr(i, length));
    bytes += one ? *one : std::string("?");
    i += length;
  }
  return fromBytes(bytes);
}

Text Text::repeat(int count, CharCode code) {
  Text text;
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
    if (const auto order = a.code(i) <=> b.code(i); order != 0) return order;
  }
  return a.length() <=> b.length();
}

Text operator""_t(const char* ascii, size_t length) {
  return Text::fromBytes(std::string_view(ascii, length));
}

}  // namespace pelorin
