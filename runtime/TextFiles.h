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

// Appends the bytes in one write, creating a missing file. When the write
// fails the file is cut back to its old length, so it never keeps part of the
// bytes; then a RuntimeError names the file and the cause.
void appendToFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace pelorin
