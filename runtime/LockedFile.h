#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pelorin {

// A file open for one append and locked against every other append, so that
// running copies of the program append one after the other. One file for
// each platform says how it is opened, locked, measured, written, cut back
// and removed (LockedFilePosix.cpp, LockedFileWindows.cpp); appendToFile says
// what is done when.
class LockedFile {
 public:
  // Opens the file, making it when it is missing, and waits for the lock,
  // `lockWait` at most. Raises std::runtime_error with the cause when it
  // cannot be opened.
  LockedFile(const std::filesystem::path& file, std::chrono::milliseconds lockWait);
  ~LockedFile();
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;

  // Whether another program held the lock for all of the wait; the file is
  // then to be left as it is.
  bool heldElsewhere() const { return heldElsewhere_; }
  // Whether this append made the file.
  bool created() const { return created_; }
  bool plainFile() const;
  std::uint64_t size() const;
  // Whether the byte before `end` ends a line; true for nothing there.
  bool endsWithLineEnd(std::uint64_t end) const;
  // Empty when all the bytes are written at `offset`, the file's end, else
  // the cause.
  std::string writeAt(std::uint64_t offset, std::string_view bytes);
  // Empty when the bytes written are known to stay, else the cause.
  std::string finish();
  void cutBackTo(std::uint64_t size);
  // Removes the file, while the lock is still held.
  void remove(const std::filesystem::path& file);

  // Why the file, which `exists` or not, could not be opened for an append
  // now, found without making it or changing it: for a missing file, why
  // its folder would not take it. Nothing when it looks as if it would go
  // through.
  static std::optional<std::string> whyOpeningFails(const std::filesystem::path& file, bool exists);

 private:
  // How often an append starts over on a file that another append removed
  // between this one's opening and locking it; only a removal after a failed
  // first write does that, so a second try always finds a file to stay.
  static constexpr int kOpenAttempts = 16;

  void close();

  // The open file as the platform knows it, -1 for none: a descriptor, or
  // the bits of a handle.
  std::intptr_t handle_ = -1;
  bool created_ = false;
  bool locked_ = false;
  bool heldElsewhere_ = false;
};

}  // namespace pelorin
