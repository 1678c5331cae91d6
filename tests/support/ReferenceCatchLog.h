#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catchlog/CatchLog.h"
#include "runtime/FieldReader.h"
#include "runtime/Text.h"

// The catch log's reading rules written the plain way, over the whole log at
// once, for the tests and the fuzzer to hold the real reader to.
namespace pelorin::test {

using CatchRecords = std::vector<std::pair<std::int16_t, std::string>>;

// Whether the bytes are UTF-8, decoded character by character: each
// character's value must need all of its bytes, and be no surrogate and at
// most U+10FFFF.
inline bool isUtf8(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    const int length = lead < 0x80         ? 1
                       : lead >> 5 == 0x6  ? 2
                       : lead >> 4 == 0xE  ? 3
                       : lead >> 3 == 0x1E ? 4
                                           : 0;
    if (length == 0 || at + static_cast<std::size_t>(length) > bytes.size()) return false;
    std::uint32_t value = length == 1 ? lead : lead & (0x7Fu >> length);
    for (int k = 1; k < length; ++k) {
      const auto trail = static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
      if (trail >> 6 != 0x2) return false;
      value = value << 6 | (trail & 0x3Fu);
    }
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < least[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
      return false;
    at += static_cast<std::size_t>(length);
  }
  return true;
}

// The text as the view lists it: decoded from UTF-8 when it is UTF-8 and
// not plain ASCII, else the code page 932 bytes as they stand.
inline std::string listedText(std::string_view text) {
  bool ascii = true;
  for (const char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii || !isUtf8(text)) return std::string(text);
  return Text::fromUtf8(text).toBytes();
}

// A byte order mark at the start is skipped; where a record would start,
// empty lines and lines of blanks are skipped; then each record is the
// field reader's number and text, until a read fails or a text is longer
// than any catch's.
inline CatchRecords referenceCatchLog(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  CatchRecords records;
  FieldReader reader(bytes);
  while (true) {
    reader.skipBlankLines();
    const auto fishIndex = reader.readInteger();
    if (!fishIndex) break;
    const auto catchText = reader.readText();
    if (!catchText || catchText->size() > kLongestCatchText) break;
    records.emplace_back(*fishIndex, listedText(*catchText));
  }
  return records;
}

}  // namespace pelorin::test
