#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pelorin {

// The whole file, or nothing when it cannot be opened or read (missing, a
// folder, no permission).
std::optional<std::string> tryReadWholeFile(const std::filesystem::path& file);
// The same, but a failure raises a RuntimeError that names the file and why.
std::string readWholeFile(const std::filesystem::path& file);

// Appends the bytes in one write, creating a missing file, while holding an
// exclusive lock on the file that every append takes, so that running copies
// of the program append one after the other. When the file's last byte ends
// no line, CR LF goes first, so that the bytes start a line of their own.
// When the write fails, the bytes this append wrote are cut off again, and a
// file that this append made is removed when it holds nothing else; then a
// RuntimeError names the file and the cause.
void appendToFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace pelorin
