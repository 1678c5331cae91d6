// The file of an append on a POSIX system: opened with O_APPEND, locked with
// flock.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "runtime/LockedFile.h"

namespace pelorin {

namespace fs = std::filesystem;

namespace {

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

std::string systemMessage(int code) { return std::strerror(code); }

// The same file still under this name: not one that another append removed
// after this one had opened it.
bool stillNamed(int fd, const fs::path& file) {
  struct stat opened {};
  struct stat named {};
  return fstat(fd, &opened) == 0 && opened.st_nlink > 0 && stat(file.c_str(), &named) == 0 &&
         named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

int descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

enum class Lock { Taken, HeldElsewhere, NoLocks };

// Tried again and again rather than waited for, so that the wait has an end.
Lock lockWithin(int fd, std::chrono::milliseconds wait) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point until = Clock::now() + wait;
  while (true) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return Lock::Taken;
    if (errno == EINTR) continue;
    // A file system without locks still takes the record.
    if (errno != EWOULDBLOCK) return Lock::NoLocks;
    const Clock::time_point now = Clock::now();
    if (now >= until) return Lock::HeldElsewhere;
    std::this_thread::sleep_for(
        std::min<Clock::duration>(until - now, std::chrono::milliseconds(5)));
  }
}

}  // namespace

LockedFile::LockedFile(const fs::path& file, std::chrono::milliseconds lockWait) {
  // Not a pipe's reader to wait for, should a pipe have taken the name.
  constexpr int kFlags = O_APPEND | O_CLOEXEC | O_NONBLOCK;
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    // Read too, for the last byte.
    int fd = open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | kFlags, 0666);
    created_ = fd >= 0;
    if (!created_ && errno == EEXIST) {
      fd = open(file.c_str(), O_RDWR | kFlags);
      // A file that may only be written is still appended to.
      if (fd < 0 && errno == EACCES) fd = open(file.c_str(), O_WRONLY | kFlags);
      // A link to a file yet to be made: the file is made through it.
      std::error_code error;
      if (fd < 0 && errno == ENOENT && fs::is_symlink(file, error)) {
        fd = open(file.c_str(), O_RDWR | O_CREAT | kFlags, 0666);
        if (fd < 0) throw std::runtime_error(systemMessage(errno));
      }
      if (fd < 0 && errno == ENOENT) continue;
    }
    if (fd < 0) throw std::runtime_error(systemMessage(errno));
    handle_ = fd;
    const Lock lock = lockWithin(fd, lockWait);
    locked_ = lock == Lock::Taken;
    if (lock == Lock::HeldElsewhere) {
      heldElsewhere_ = true;
      return;
    }
    if (stillNamed(fd, file)) return;
    close();
  }
  throw std::runtime_error("the file was removed while it was opened");
}

LockedFile::~LockedFile() { close(); }

// The lock goes with the descriptor.
void LockedFile::close() {
  if (handle_ < 0) return;
  ::close(descriptor(handle_));
  handle_ = -1;
  locked_ = false;
}

bool LockedFile::plainFile() const {
  struct stat opened {};
  return fstat(descriptor(handle_), &opened) == 0 && S_ISREG(opened.st_mode);
}

std::uint64_t LockedFile::size() const {
  struct stat opened {};
  return fstat(descriptor(handle_), &opened) == 0 ? static_cast<std::uint64_t>(opened.st_size) : 0;
}

// A byte that cannot be read counts as none, so the record gets a line of its
// own: the reader skips an empty line.
bool LockedFile::endsWithLineEnd(std::uint64_t end) const {
  if (end == 0) return true;
  char last = 0;
  return pread(descriptor(handle_), &last, 1, static_cast<off_t>(end - 1)) == 1 && isLineEnd(last);
}

// O_APPEND puts the bytes at the end, which the lock keeps where `offset` is.
std::string LockedFile::writeAt(std::uint64_t, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor(handle_), bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return systemMessage(errno);
    if (written == 0) return "write error";
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

// A file system that reports a failed write only when the file is closed
// (NFS) does so at the close of any of its descriptors, so a copy is closed
// while the lock is still held on this one.
std::string LockedFile::finish() {
  const int copy = dup(descriptor(handle_));
  if (copy < 0) return {};
  return ::close(copy) == 0 ? std::string() : systemMessage(errno);
}

void LockedFile::cutBackTo(std::uint64_t size) {
  while (ftruncate(descriptor(handle_), static_cast<off_t>(size)) != 0 && errno == EINTR) {
  }
}

void LockedFile::remove(const fs::path& file) {
  if (stillNamed(descriptor(handle_), file)) unlink(file.c_str());
}

std::optional<std::string> LockedFile::whyOpeningFails(const fs::path& file, bool exists) {
  if (exists) {
    const int fd = open(file.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return systemMessage(errno);
    ::close(fd);
    return std::nullopt;
  }
  // The log is made by the first catch, not here: its folder must take it.
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (access(folder.c_str(), W_OK | X_OK) != 0) return systemMessage(errno);
  return std::nullopt;
}

}  // namespace pelorin
