#pragma once

#include <optional>
#include <string>
#include <string_view>

// The converter between code page 932 and Unicode, behind Text: ICU's
// Shift_JIS, as tables read from it, on every platform. Text splits the bytes
// into characters itself; these only turn them into Unicode and back.
namespace pelorin::cp932 {

inline bool isLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// UTF-8 for the bytes. A byte or pair without a character becomes a
// substitute: U+001A for a single byte, U+FFFD for a pair.
std::string toUtf8(std::string_view bytes);

// The bytes for UTF-8 text, or nothing when a character has no code in code
// page 932.
std::optional<std::string> fromUtf8(std::string_view utf8);

}  // namespace pelorin::cp932
