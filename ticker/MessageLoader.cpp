#include "ticker/MessageLoader.h"

#include <algorithm>
#include <iterator>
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
using Encoding = MessageFileReport::Encoding;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr const char* kFieldNames[] = {"kind",      "from date", "to date",
                                       "from time", "to time",   "text"};

std::string recordCause(int record, const std::string& cause) {
  return "record " + std::to_string(record) + ": " + cause;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The last line that holds more than blanks, so that a file ending in line
// ends or blank lines names its last record's line rather than an empty one.
int lastLine(std::string_view bytes) {
  int line = 1;
  int last = 1;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    const bool crlf = c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
    if (c == '\n' || (c == '\r' && !crlf)) {
      ++line;
    } else if (c != '\r' && !isBlank(c)) {
      last = line;
    }
  }
  return last;
}

// A control byte shown in the report would cut it short (a NUL ends it) or
// garble it, so it shows as "?". No second byte of a double-byte character
// and no byte of a UTF-8 sequence is a control byte, so no character is
// split.
std::string printable(std::string_view bytes) {
  std::string shown(bytes);
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return shown;
}

// A kind that is written as a whole number but does not fit in 16 bits.
bool isWholeNumber(std::string_view field) {
  if (!field.empty() && (field.front() == '+' || field.front() == '-')) field.remove_prefix(1);
  return !field.empty() && field.find_first_not_of("0123456789") == std::string_view::npos;
}

// UTF-8 is what most editors save now; code page 932 stays the default, so
// a file of plain ASCII, or one that is no UTF-8, is read as before.
Encoding encodingOf(std::string_view bytes) {
  if (bytes.starts_with(kByteOrderMark)) return Encoding::Utf8WithByteOrderMark;
  const bool plainAscii = std::all_of(bytes.begin(), bytes.end(),
                                      [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!plainAscii && isWellFormedUtf8(bytes)) return Encoding::Utf8;
  return Encoding::CodePage932;
}

class RecordReader {
 public:
  RecordReader(const fs::path& file, std::string_view bytes, Encoding encoding)
      : file_(file), bytes_(bytes), reader_(bytes), utf8_(encoding != Encoding::CodePage932) {}

  RecordPlace startRecord() {
    ++record_;
    dropped_.clear();
    unheld_.clear();
    spanning_.clear();
    field_ = 0;
    reader_.skipBlankLines();
    place_ = RecordPlace{record_, reader_.line()};
    return place_;
  }

  std::int16_t readKind() {
    // A look ahead on a copy tells the file's end from a field that is there
    // but is no number, and keeps that field for the report.
    const char* name = nextFieldName();
    FieldReader ahead = reader_;
    const auto field = ahead.readText();
    if (!field) throw endOfFile(ahead);
    const auto kind = reader_.readInteger();
    noteDropped(name);
    if (!kind) {
      const std::string_view number = field->substr(0, field->find_first_of(" \t"));
      const std::string shown = this->shown(*field);
      throw RuntimeError(
          file_, place_.line,
          recordCause(place_.record, isWholeNumber(number)
                                         ? "kind out of range (-32768 to 32767): \"" + shown + "\""
                                         : "kind is not a number: \"" + shown + "\""));
    }
    return *kind;
  }

  Text readText() {
    const char* name = nextFieldName();
    const int opened = reader_.line();
    const auto field = reader_.readText();
    if (!field) throw endOfFile(reader_);
    noteDropped(name);
    noteSpanning(name, opened, *field);
    if (!utf8_) return Text::fromBytes(*field);
    std::vector<Text::Unheld> unheld;
    Text text = Text::fromUtf8(*field, ' ', unheld);
    for (Text::Unheld& one : unheld) {
      unheld_.push_back(MessageFileReport::Unheld{0, name, one.position, std::move(one.utf8)});
    }
    return text;
  }

  // What the record's fields dropped or could not hold, given to `slot`.
  void report(MessageFileReport& report, int slot) {
    for (auto& dropped : dropped_) {
      dropped.slot = slot;
      report.dropped.push_back(std::move(dropped));
    }
    for (auto& unheld : unheld_) {
      unheld.slot = slot;
      report.unheld.push_back(std::move(unheld));
    }
    for (auto& spanning : spanning_) {
      spanning.slot = slot;
      report.spanning.push_back(spanning);
    }
  }

 private:
  // The start of a field, as the report shows it: at most 24 characters.
  std::string shown(std::string_view field) const {
    if (!utf8_) return Text::fromBytes(printable(field.substr(0, 24))).toUtf8();
    return Text::fromUtf8(printable(field.substr(0, 96))).left(24).toUtf8();
  }

  const char* nextFieldName() { return kFieldNames[field_++ % std::size(kFieldNames)]; }

  void noteDropped(const char* name) {
    const std::string_view dropped = reader_.droppedAfterQuote();
    if (dropped.empty()) return;
    dropped_.push_back(MessageFileReport::Dropped{
        0, name, utf8_ ? std::string(dropped) : Text::fromBytes(dropped).toUtf8()});
  }

  // Only a quoted field holds a line end.
  void noteSpanning(const char* name, int opened, std::string_view field) {
    int lineEnds = 0;
    for (std::size_t i = 0; i < field.size(); ++i) {
      const bool crlf = field[i] == '\r' && i + 1 < field.size() && field[i + 1] == '\n';
      if (field[i] == '\n' || (field[i] == '\r' && !crlf)) ++lineEnds;
    }
    if (lineEnds > 0) spanning_.push_back({0, name, opened, opened + lineEnds});
  }

  RuntimeError endOfFile(const FieldReader& failed) const {
    if (const int line = failed.unclosedQuoteLine()) {
      return RuntimeError(file_, line,
                          recordCause(record_, "the quote opened here is never closed"));
    }
    return RuntimeError(
        file_, lastLine(bytes_),
        recordCause(record_, "no end marker: the file ends before a record of kind 9"));
  }

  const fs::path& file_;
  std::string_view bytes_;
  FieldReader reader_;
  bool utf8_;
  int record_ = 0;
  RecordPlace place_;
  int field_ = 0;
  std::vector<MessageFileReport::Dropped> dropped_;
  std::vector<MessageFileReport::Unheld> unheld_;
  std::vector<MessageFileReport::Spanning> spanning_;
};

}  // namespace

void loadMessageTable(const fs::path& file, MessageTable& table, std::int16_t& messageCursor,
                      MessageFileReport* report) {
  const std::string bytes = readWholeFile(file);
  const Encoding encoding = encodingOf(bytes);
  std::string_view body = bytes;
  if (encoding == Encoding::Utf8WithByteOrderMark) body.remove_prefix(kByteOrderMark.size());
  RecordReader records(file, body, encoding);
  table = MessageTable{};
  if (report) *report = MessageFileReport{encoding, {}, {}, {}, {}};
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
    table.kind[slot] = records.readKind();
    table.fromDate[slot] = records.readText();
    table.toDate[slot] = records.readText();
    table.fromTime[slot] = records.readText();
    table.toTime[slot] = records.readText();
    table.text[slot] = records.readText();
    // A comment takes no slot: the next record is read over it.
    if (table.kind[slot] == MessageTable::kComment) continue;
    readWindowFields(table, static_cast<int>(slot));
    if (report) {
      report->slotPlaces.push_back(place);
      records.report(*report, static_cast<int>(slot));
    }
    if (table.kind[slot] == MessageTable::kEndMarker) break;
    lastMessage = place;
    ++slot;
  }
  messageCursor = -1;
}

}  // namespace pelorin
