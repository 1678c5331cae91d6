#pragma once

#include <filesystem>
#include <ostream>

namespace pelorin {

// Loads a message file as the program would and prints every problem with
// its line: what would stop the program from starting, and in each message
// what the ticker could not show as meant (characters without a glyph, an
// "@" that starts no macro, window fields that are no date or time, kinds
// that are never chosen). Answers whether the file is clean.
bool checkMessageFile(const std::filesystem::path& file, std::ostream& out);

}  // namespace pelorin
