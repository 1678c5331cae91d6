#include "runtime/TextFiles.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include "runtime/RuntimeError.h"

namespace pelorin {

namespace fs = std::filesystem;

namespace {

std::string lastSystemError(const char* fallback) {
  return errno != 0 ? std::string(std::strerror(errno)) : std::string(fallback);
}

// The file opened for reading, or nothing with the reason why not.
std::optional<std::ifstream> openForReading(const fs::path& file, std::string* whyNot) {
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
  return in;
}

std::optional<std::string> readAll(const fs::path& file, std::string* whyNot) {
  std::optional<std::ifstream> opened = openForReading(file, whyNot);
  if (!opened) return std::nullopt;
  std::ifstream& in = *opened;
  std::error_code error;
  // One read into a buffer of the file's size.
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

std::optional<FileInPieces> FileInPieces::open(const fs::path& file) {
  std::optional<std::ifstream> in = openForReading(file, nullptr);
  if (!in) return std::nullopt;
  return FileInPieces(std::move(*in));
}

std::size_t FileInPieces::readAt(std::uint64_t offset, char* into, std::size_t size) {
  if (offset != position_ || !in_) {
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(offset));
  }
  in_.read(into, static_cast<std::streamsize>(size));
  const auto count = static_cast<std::size_t>(in_.gcount());
  position_ = offset + count;
  // The end of the file sets the fail bit too; a later read at another
  // place clears both.
  return count;
}

std::optional<std::string> tryReadWholeFile(const fs::path& file) { return readAll(file, nullptr); }

std::string readWholeFile(const fs::path& file) {
  std::string whyNot;
  auto bytes = readAll(file, &whyNot);
  if (!bytes) throw RuntimeError(file, whyNot);
  return std::move(*bytes);
}

std::optional<std::string> makeFolders(const fs::path& folder) {
  std::error_code ignored;
  if (fs::is_directory(folder, ignored)) return std::nullopt;
  // From the outermost missing folder in, so that the one that fails is known.
  std::vector<fs::path> missing;
  for (fs::path at = folder; !at.empty() && !fs::exists(at, ignored); at = at.parent_path()) {
    missing.push_back(at);
    if (at == at.parent_path()) break;
  }
  if (missing.empty()) missing.push_back(folder);
  for (auto at = missing.rbegin(); at != missing.rend(); ++at) {
    std::error_code error;
    if (fs::create_directory(*at, error) || fs::is_directory(*at, ignored)) continue;
    const std::string what = "cannot make the folder " + reportedName(*at) + ": ";
    const fs::path above = at->parent_path();
    if (fs::exists(above, ignored) && !fs::is_directory(above, ignored))
      return what + reportedName(above) + " is a file, not a folder";
    if (fs::exists(*at, ignored)) return what + "a file of that name is in the way";
    return what + (error ? error.message() : std::string("cause unknown"));
  }
  return std::nullopt;
}

}  // namespace pelorin
