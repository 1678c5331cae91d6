#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// Reading UTF-8 by the standard's rules: no overlong forms, no surrogates,
// nothing above U+10FFFF.
namespace pelorin::utf8 {

inline bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The character at `at`, which then moves past it; nothing, and `at` left
// alone, where the bytes there are no UTF-8.
inline std::optional<char32_t> nextCharacter(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  std::size_t length = 0;
  char32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return std::nullopt;
  }
  if (at + length > text.size()) return std::nullopt;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if (!isContinuation(next)) return std::nullopt;
    code = code << 6 | (next & 0x3F);
  }
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return std::nullopt;
  at += length;
  return code;
}

}  // namespace pelorin::utf8
