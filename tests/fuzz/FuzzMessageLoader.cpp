// The message file loader on any file, against the field reader: a file that
// loads holds the records the field reader reads from it, record by record
// with blank lines between them skipped and comments dropped, up to the end
// marker, each slot's place where its record starts; a file that does not
// load raises the error report, naming the file and a line inside it.
#include <array>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/FieldReader.h"
#include "runtime/RuntimeError.h"
#include "tests/fuzz/FuzzFile.h"
#include "ticker/MessageLoader.h"

namespace {

using namespace pelorin;

int lineCount(std::string_view bytes) {
  int lines = 1;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const bool crlf = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
    if (bytes[i] == '\n' || (bytes[i] == '\r' && !crlf)) ++lines;
  }
  return lines;
}

// The records as the field reader reads them, comments dropped, up to the
// end marker; false when the file breaks off first.
bool readRecords(std::string_view bytes, bool utf8, MessageTable& table, std::vector<int>& lines) {
  FieldReader reader(bytes);
  for (std::size_t slot = 0; slot < MessageTable::kSlots;) {
    reader.skipBlankLines();
    const int line = reader.line();
    const auto kind = reader.readInteger();
    if (!kind) return false;
    std::array<Text, 5> fields;
    for (Text& field : fields) {
      const auto read = reader.readText();
      if (!read) return false;
      std::vector<Text::Unheld> unheld;
      field = utf8 ? Text::fromUtf8(*read, ' ', unheld) : Text::fromBytes(*read);
    }
    if (*kind == MessageTable::kComment) continue;
    table.kind[slot] = *kind;
    table.fromDate[slot] = fields[0];
    table.toDate[slot] = fields[1];
    table.fromTime[slot] = fields[2];
    table.toTime[slot] = fields[3];
    table.text[slot] = fields[4];
    lines.push_back(line);
    if (*kind == MessageTable::kEndMarker) return true;
    ++slot;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::FuzzFile file;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto& path = file.write(data, size);
  MessageTable table;
  std::int16_t cursor = 0;
  MessageFileReport report;
  try {
    loadMessageTable(path, table, cursor, &report);
  } catch (const RuntimeError& error) {
    if (error.file() != path || error.line() < 1 || error.line() > lineCount(bytes)) std::abort();
    return 0;
  }
  if (cursor != -1 || !report.encoding) std::abort();
  const bool utf8 = *report.encoding != MessageFileReport::Encoding::CodePage932;
  if (*report.encoding == MessageFileReport::Encoding::Utf8WithByteOrderMark)
    bytes.remove_prefix(3);
  MessageTable expected;
  std::vector<int> lines;
  if (!readRecords(bytes, utf8, expected, lines)) std::abort();
  if (report.slotPlaces.size() != lines.size()) std::abort();
  for (std::size_t slot = 0; slot < MessageTable::kSlots; ++slot) {
    if (table.kind[slot] != expected.kind[slot] ||
        table.fromDate[slot] != expected.fromDate[slot] ||
        table.toDate[slot] != expected.toDate[slot] ||
        table.fromTime[slot] != expected.fromTime[slot] ||
        table.toTime[slot] != expected.toTime[slot] || table.text[slot] != expected.text[slot] ||
        !table.lastShown[slot].empty())
      std::abort();
    if (slot < lines.size() && report.slotPlaces[slot].line != lines[slot]) std::abort();
  }
  return 0;
}
