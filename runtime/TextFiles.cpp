#include "runtime/TextFiles.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "runtime/RuntimeError.h"

namespace pelorin {

namespace fs = std::filesystem;

namespace {

std::string lastSystemError(const char* fallback) {
  return errno != 0 ? std::string(std::strerror(errno)) : std::string(fallback);
}

std::optional<std::string> readAll(const fs::path& file, std::string* whyNot) {
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  if (fs::is_directory(status)) {
    if (whyNot) *whyNot = "is a folder, not a file";
    return std::nullopt;
  }
  if (status.type() == fs::file_type::not_found) {
    if (whyNot) *whyNot = "file not found";
    return std::nullopt;
  }
  // A link that loops, a folder on the way that may not be entered.
  if (error) {
    if (whyNot) *whyNot = "cannot be opened: " + error.message();
    return std::nullopt;
  }
  // Opening a named pipe waits for a writer, and a device may never end.
  if (!fs::is_regular_file(status)) {
    if (whyNot) *whyNot = "is not a plain file (a pipe or a device)";
    return std::nullopt;
  }
  errno = 0;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (whyNot) *whyNot = "cannot be opened: " + lastSystemError("no access");
    return std::nullopt;
  }
  // One read into a buffer of the file's size: the catch log can be long and
  // is read whole every time the view opens.
  std::string bytes;
  const auto size = fs::file_size(file, error);
  if (!error) {
    bytes.resize(static_cast<size_t>(size));
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
  }
  // A file that grew meanwhile (or whose size is unknown) is read to its end.
  if (in && in.peek() != std::char_traits<char>::eof()) {
    bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (in.bad()) {
    if (whyNot) *whyNot = "cannot be read: " + lastSystemError("read error");
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

std::optional<std::string> tryReadWholeFile(const fs::path& file) { return readAll(file, nullptr); }

std::string readWholeFile(const fs::path& file) {
  std::string whyNot;
  auto bytes = readAll(file, &whyNot);
  if (!bytes) throw RuntimeError(file, whyNot);
  return std::move(*bytes);
}

}  // namespace pelorin
