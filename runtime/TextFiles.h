#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace pelorin {

// The whole file, or nothing when it cannot be opened or read (missing, a
// folder, no permission).
std::optional<std::string> tryReadWholeFile(const std::filesystem::path& file);
// The same, but a failure raises a RuntimeError that names the file and why.
std::string readWholeFile(const std::filesystem::path& file);

// A file read a piece at a time, from any place in it, for a file that may be
// too long to hold whole.
class FileInPieces {
 public:
  // Nothing when the file cannot be opened or read, as for tryReadWholeFile.
  static std::optional<FileInPieces> open(const std::filesystem::path& file);

  // Up to `size` bytes from `offset` on into `into`; the count read, which is
  // smaller only at the end of the file or where it cannot be read further.
  std::size_t readAt(std::uint64_t offset, char* into, std::size_t size);

 private:
  explicit FileInPieces(std::ifstream in) : in_(std::move(in)) {}

  std::ifstream in_;
  std::uint64_t position_ = 0;
};

// How long an append waits for the lock that another append holds. An
// append takes a few milliseconds; a lock held for longer is held by a copy
// of the program that was stopped (Ctrl-Z) or by another program, which may
// keep it for any time, and the program is not to wait for that.
inline constexpr std::chrono::milliseconds kLockWait{200};

enum class Appended {
  Done,
  // Another program held the lock for all of the wait: nothing was written,
  // and the same bytes may be appended later.
  LockHeld,
};

// Appends the bytes in one write, creating a missing file, while holding an
// exclusive lock on the file that every append takes, so that running copies
// of the program append one after the other; the lock is waited for
// `lockWait` at most. When the file's last byte ends no line, CR LF goes
// first, so that the bytes start a line of their own. When the write fails,
// the bytes this append wrote are cut off again, and a file that this append
// made is removed when it holds nothing else; then a RuntimeError names the
// file and the cause.
[[nodiscard]] Appended appendToFile(const std::filesystem::path& file, std::string_view bytes,
                                    std::chrono::milliseconds lockWait = kLockWait);

// Why appending to the file would fail now, found without making it or
// changing it, in the words appendToFile would use; nothing when it looks as
// if it would go through.
std::optional<std::string> whyAppendingFails(const std::filesystem::path& file);

// Makes the folder and the folders above it that are missing; when one
// cannot be made, says which and why.
std::optional<std::string> makeFolders(const std::filesystem::path& folder);

}  // namespace pelorin
