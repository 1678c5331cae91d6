#pragma once

#include <cstdint>
#include <filesystem>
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
  // The place of each slot's record, the end marker's last.
  std::vector<RecordPlace> slotPlaces;
  // Text between a closing quote and the field's end, which the field drops.
  struct Dropped {
    int slot;
    const char* field;
    std::string utf8;
  };
  std::vector<Dropped> dropped;
};

// Reads the message file into the table and sets the cursor to -1. Lines
// that are empty or hold only blanks between records are skipped. A file that cannot be read, ends
// before its end marker, leaves a quote open, holds more than 100 messages or has a kind that is no
// 16-bit number raises a RuntimeError naming the file, the record and its line.
void loadMessageTable(const std::filesystem::path& file, MessageTable& table,
                      std::int16_t& messageCursor, MessageFileReport* report = nullptr);

}  // namespace pelorin
