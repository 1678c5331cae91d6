#include "ticker/MessageLoader.h"

#include <string>
#include <string_view>

#include "runtime/FieldReader.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"
#include "runtime/TextFiles.h"
#include "ticker/MessageScheduler.h"

namespace pelorin {

namespace {

namespace fs = std::filesystem;

std::string recordCause(int record, const std::string& cause) {
  return "record " + std::to_string(record) + ": " + cause;
}

// The last line that holds anything, so that a file ending in a line end
// names its last record's line rather than the empty one after it.
int lastLine(std::string_view bytes) {
  int line = 1;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const bool crlf = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
    const bool lineEnd = bytes[i] == '\n' || (bytes[i] == '\r' && !crlf);
    if (lineEnd && i + 1 < bytes.size()) ++line;
  }
  return line;
}

// A control byte shown in the report would cut it short (a NUL ends it) or
// garble it, so it shows as "?". No second byte of a double-byte character
// is a control byte, so no character is split.
std::string printable(std::string_view bytes) {
  std::string shown(bytes);
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return shown;
}

class RecordReader {
 public:
  RecordReader(const fs::path& file, std::string_view bytes)
      : file_(file), bytes_(bytes), reader_(bytes) {}

  RecordPlace startRecord() {
    ++record_;
    return RecordPlace{record_, reader_.line()};
  }

  std::int16_t readKind(const RecordPlace& place) {
    // A look ahead on a copy tells the file's end from a field that is there
    // but is no number, and keeps that field for the report.
    FieldReader ahead = reader_;
    const auto field = ahead.readText();
    if (!field) throw endOfFile();
    const auto kind = reader_.readInteger();
    if (!kind) {
      const std::string shown = Text::fromBytes(printable(field->substr(0, 24))).toUtf8();
      throw RuntimeError(file_, place.line,
                         recordCause(place.record, "kind is not a number: \"" + shown + "\""));
    }
    return *kind;
  }

  Text readText() {
    const auto field = reader_.readText();
    if (!field) throw endOfFile();
    return Text::fromBytes(*field);
  }

 private:
  RuntimeError endOfFile() const {
    return RuntimeError(
        file_, lastLine(bytes_),
        recordCause(record_, "no end marker: the file ends before a record of kind 9"));
  }

  const fs::path& file_;
  std::string_view bytes_;
  FieldReader reader_;
  int record_ = 0;
};

}  // namespace

void loadMessageTable(const fs::path& file, MessageTable& table, std::int16_t& messageCursor,
                      std::vector<RecordPlace>* slotPlaces) {
  const std::string bytes = readWholeFile(file);
  RecordReader records(file, bytes);
  table = MessageTable{};
  RecordPlace lastMessage;
  for (std::size_t slot = 0;;) {
    // Tested before the read, so that nothing lands outside the table.
    if (slot >= MessageTable::kSlots) {
      throw RuntimeError(file, lastMessage.line,
                         recordCause(lastMessage.record,
                                     "more than 100 messages: the end marker must follow the "
                                     "100th message at the latest"));
    }
    const RecordPlace place = records.startRecord();
    table.kind[slot] = records.readKind(place);
    table.fromDate[slot] = records.readText();
    table.toDate[slot] = records.readText();
    table.fromTime[slot] = records.readText();
    table.toTime[slot] = records.readText();
    table.text[slot] = records.readText();
    readWindowFields(table, static_cast<int>(slot));
    if (slotPlaces && table.kind[slot] != MessageTable::kComment) slotPlaces->push_back(place);
    if (table.kind[slot] == MessageTable::kEndMarker) break;
    // A comment takes no slot: the next record is read over it.
    if (table.kind[slot] == MessageTable::kComment) continue;
    lastMessage = place;
    ++slot;
  }
  messageCursor = -1;
}

}  // namespace pelorin
