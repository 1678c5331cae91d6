#pragma once

#include <filesystem>
#include <ostream>

namespace pelorin {

// Loads a message file as the program would, names the encoding it read,
// and prints every problem with its line: what would stop the program from
// starting, and in each message what the ticker could not show as meant
// (characters without a glyph or without a code in code page 932, an "@"
// that starts no macro, window fields that are no date or time, text after a
// closing quote, a quoted field that runs across a line end (a quote left
// open), a date window or @9 that a year without 2/29 would change;
// kinds that are never chosen are noted). Answers whether the file is clean.
bool checkMessageFile(const std::filesystem::path& file, std::ostream& out);

}  // namespace pelorin
