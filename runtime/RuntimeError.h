#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace pelorin {

// An error that nothing in the program recovers from: it ends the program with
// a report naming the file and, where there is one, the line.
class RuntimeError : public std::runtime_error {
 public:
  RuntimeError(const std::filesystem::path& file, int line, const std::string& cause);
  RuntimeError(const std::filesystem::path& file, const std::string& cause);

  const std::filesystem::path& file() const { return file_; }
  int line() const { return line_; }
  const std::string& cause() const { return cause_; }

 private:
  std::filesystem::path file_;
  int line_ = 0;
  std::string cause_;
};

// A file's name as reports show it: UTF-8, with the system's own separators
// (backslashes on Windows, where a name may have come with slashes); a byte
// that is no UTF-8, or a control character, shows as \xNN ("caf\xe9.mes").
std::string reportedName(const std::filesystem::path& file);

}  // namespace pelorin
