#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "ticker/MessageTable.h"

namespace pelorin {

// Where a record of the file starts: its number among all records, comments
// included, and its line.
struct RecordPlace {
  int record = 0;
  int line = 0;
};

// Reads the message file into the table and sets the cursor to -1. A file
// that cannot be read, ends before its end marker, holds more than 100
// messages or has a kind that is no number raises a RuntimeError naming the
// file, the record and its line. When `slotPlaces` is given, it receives the
// place of each slot's record, the end marker's last.
void loadMessageTable(const std::filesystem::path& file, MessageTable& table,
                      std::int16_t& messageCursor, std::vector<RecordPlace>* slotPlaces = nullptr);

}  // namespace pelorin
