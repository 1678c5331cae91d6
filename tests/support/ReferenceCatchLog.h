#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/FieldReader.h"

// The catch log's reading rules written the plain way, over the whole log at
// once, for the tests and the fuzzer to hold the real reader to.
namespace pelorin::test {

using CatchRecords = std::vector<std::pair<std::int16_t, std::string>>;

// A byte order mark at the start is skipped; where a record would start,
// empty lines and lines of blanks are skipped; then each record is the
// field reader's number and text, until a read fails.
inline CatchRecords referenceCatchLog(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  CatchRecords records;
  while (true) {
    const std::size_t start = bytes.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) break;
    bytes.remove_prefix(start);
    FieldReader reader(bytes);
    const auto fishIndex = reader.readInteger();
    if (!fishIndex) break;
    const auto catchText = reader.readText();
    if (!catchText) break;
    records.emplace_back(*fishIndex, std::string(*catchText));
    bytes.remove_prefix(reader.position());
  }
  return records;
}

}  // namespace pelorin::test
