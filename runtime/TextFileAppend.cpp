// Appending a line to a file that other running copies of the program may
// append to at the same moment: what is done when. How the file is opened,
// locked, measured, written, cut back and removed is the platform's, in
// LockedFile.
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "runtime/LockedFile.h"
#include "runtime/RuntimeError.h"
#include "runtime/TextFiles.h"

namespace pelorin {

namespace fs = std::filesystem;

Appended appendToFile(const fs::path& file, std::string_view bytes,
                      std::chrono::milliseconds lockWait) {
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  if (fs::is_directory(status)) throw RuntimeError(file, "cannot be written: is a folder");
  // Opening a named pipe for writing waits for a reader.
  if (fs::exists(status) && !fs::is_regular_file(status))
    throw RuntimeError(file, "cannot be written: is not a plain file (a pipe or a device)");
  std::optional<LockedFile> locked;
  try {
    locked.emplace(file, lockWait);
  } catch (const std::runtime_error& cause) {
    throw RuntimeError(file, std::string("cannot be opened for appending: ") + cause.what());
  }
  LockedFile& log = *locked;
  if (log.heldElsewhere()) return Appended::LockHeld;
  // Something else may have taken the name since it was looked at.
  if (!log.plainFile())
    throw RuntimeError(file, "cannot be written: is not a plain file (a pipe or a device)");
  // Measured under the lock: this append's bytes start here, and no other
  // append's bytes can come after them until the lock is let go.
  const std::uint64_t start = log.size();
  std::string line;
  // A last line without its line end (an editor may save one so) would
  // take these bytes in as its own.
  if (!log.endsWithLineEnd(start)) line = "\r\n";
  line += bytes;
  std::string cause = log.writeAt(start, line);
  if (cause.empty()) cause = log.finish();
  if (cause.empty()) return Appended::Done;
  // Exactly this append's bytes go again; the records before it, whoever
  // wrote them, stay as they were.
  log.cutBackTo(start);
  if (log.created() && start == 0) log.remove(file);
  throw RuntimeError(file, "cannot be written: " + cause);
}

std::optional<std::string> whyAppendingFails(const fs::path& file) {
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  if (fs::is_directory(status)) return "cannot be written: is a folder";
  if (fs::exists(status) && !fs::is_regular_file(status))
    return "cannot be written: is not a plain file (a pipe or a device)";
  // A link that loops, a folder on the way that may not be entered.
  if (error && status.type() != fs::file_type::not_found)
    return "cannot be opened for appending: " + error.message();
  if (const auto cause = LockedFile::whyOpeningFails(file, fs::exists(status)))
    return "cannot be opened for appending: " + *cause;
  return std::nullopt;
}

}  // namespace pelorin
