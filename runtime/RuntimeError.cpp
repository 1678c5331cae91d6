#include "runtime/RuntimeError.h"

namespace pelorin {

namespace {

// Works on a copy, since make_preferred changes the path in place.
std::u8string shownName(const std::filesystem::path& file) {
  return std::filesystem::path(file).make_preferred().u8string();
}

std::string report(const std::filesystem::path& file, int line, const std::string& cause) {
  const std::u8string name = shownName(file);
  std::string text(name.begin(), name.end());
  // Appended piece by piece: gcc 12 at -O3 takes ":" + std::to_string(line)
  // for an overlapping copy (-Wrestrict).
  if (line > 0) {
    text += ':';
    text += std::to_string(line);
  }
  text += ": ";
  text += cause;
  return text;
}

}  // namespace

std::string reportedName(const std::filesystem::path& file) {
  const std::u8string name = shownName(file);
  return std::string(name.begin(), name.end());
}

RuntimeError::RuntimeError(const std::filesystem::path& file, int line, const std::string& cause)
    : std::runtime_error(report(file, line, cause)), file_(file), line_(line), cause_(cause) {}

RuntimeError::RuntimeError(const std::filesystem::path& file, const std::string& cause)
    : RuntimeError(file, 0, cause) {}

}  // namespace pelorin
