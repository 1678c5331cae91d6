#pragma once

#include <cstdint>
#include <filesystem>

#include "ticker/MessageTable.h"

namespace pelorin {

// Reads the message file into the table and sets the cursor to -1. A file
// that cannot be read, ends before its end marker, holds more than 100
// messages or has a kind that is no number raises a RuntimeError naming the
// file, the record and its line.
void loadMessageTable(const std::filesystem::path& file, MessageTable& table,
                      std::int16_t& messageCursor);

}  // namespace pelorin
