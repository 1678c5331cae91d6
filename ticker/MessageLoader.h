#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ticker/MessageTable.h"

namespace pelorin {

// Where a record of the file starts: its number among all records, comments
// included, and its line.
struct RecordPlace {
  int record = 0;
  int line = 0;
};

// What a load saw beyond the table, for the checker.
struct MessageFileReport {
  enum class Encoding { CodePage932, Utf8, Utf8WithByteOrderMark };
  // Set once the file is read.
  std::optional<Encoding> encoding;
  // The place of each slot's record, the end marker's last.
  std::vector<RecordPlace> slotPlaces;
  // Text between a closing quote and the field's end, which the field drops.
  struct Dropped {
    int slot;
    const char* field;
    std::string utf8;
  };
  std::vector<Dropped> dropped;
  // A quoted field whose text runs across a line end, which a quote left
  // open by mistake does: the lines of its opening and its closing quote.
  struct Spanning {
    int slot;
    const char* field;
    int openLine;
    int closeLine;
  };
  std::vector<Spanning> spanning;
  // A character of a UTF-8 file that code page 932 cannot hold: the field
  // holds a blank in its place.
  struct Unheld {
    int slot;
    const char* field;
    int position;  // 1-based, among the field's characters
    std::string utf8;
  };
  std::vector<Unheld> unheld;
};

// Reads the message file into the table and sets the cursor to -1. The file
// is code page 932, or UTF-8 when it starts with a byte order mark or is
// well-formed UTF-8 that is not plain ASCII; its texts are then converted to
// code page 932, and a character that code page 932 cannot hold becomes a
// blank. Lines that are empty or hold only blanks between records are
// skipped. A file that cannot be read, ends before its end marker, leaves a
// quote open, holds more than 100 messages or has a kind that is no 16-bit
// number raises a RuntimeError naming the file, the record and its line.
void loadMessageTable(const std::filesystem::path& file, MessageTable& table,
                      std::int16_t& messageCursor, MessageFileReport* report = nullptr);

}  // namespace pelorin
