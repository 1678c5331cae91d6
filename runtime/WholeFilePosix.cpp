// A whole file on a POSIX system: looked at with lstat before anything is
// opened, opened with O_NOFOLLOW and held by its descriptor, kept aside by a
// hard link to that descriptor, and replaced by an exchange of names that is
// undone should the place no longer hold the file examined.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "runtime/TextFiles.h"
#include "runtime/WholeFile.h"

namespace pelorin {

namespace fs = std::filesystem;

namespace {

// Where the system itself stops following links.
constexpr int kLinkDepth = 40;

std::string systemMessage(int code) { return std::strerror(code); }

const char* whatItIs(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "something else than a plain file";
}

bool sameFile(const struct stat& a, std::uint64_t device, std::uint64_t identity) {
  return static_cast<std::uint64_t>(a.st_dev) == device &&
         static_cast<std::uint64_t>(a.st_ino) == identity;
}

// A name no one else picks: this process's, counted, and the clock's.
fs::path freshName(const fs::path& beside, const char* tag) {
  static unsigned counter = 0;
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, ".%s%ld-%u-%llx", tag, static_cast<long>(getpid()),
                ++counter, static_cast<unsigned long long>(ticks));
  return beside.parent_path() / ("." + beside.filename().string() + suffix);
}

bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// The bytes of `from`, from its start, into the new file `to`, which only
// this call made; false, with errno, when they could not all go.
bool copyInto(int from, int to) {
  char buffer[1 << 16];
  for (off_t at = 0;;) {
    const ssize_t read = pread(from, buffer, sizeof buffer, at);
    if (read < 0 && errno == EINTR) continue;
    if (read < 0) return false;
    if (read == 0) return fsync(to) == 0;
    if (!writeAll(to, buffer, static_cast<std::size_t>(read))) return false;
    at += read;
  }
}

}  // namespace

WholeFile WholeFile::examine(const fs::path& file, std::size_t limit) {
  WholeFile found;
  fs::path at = file;
  struct stat seen {};
  for (int depth = 0;; ++depth) {
    if (lstat(at.c_str(), &seen) != 0) {
      found.place_ = at;
      if (errno == ENOENT || errno == ENOTDIR) return found;
      found.kind_ = Kind::Unreadable;
      found.cause_ = systemMessage(errno);
      return found;
    }
    if (!S_ISLNK(seen.st_mode)) break;
    if (depth == kLinkDepth) {
      found.kind_ = Kind::Unreadable;
      found.cause_ = systemMessage(ELOOP);
      return found;
    }
    std::error_code error;
    const fs::path target = fs::read_symlink(at, error);
    if (error) {
      found.kind_ = Kind::Unreadable;
      found.cause_ = error.message();
      return found;
    }
    at = target.is_absolute() ? target : at.parent_path() / target;
  }
  found.place_ = at;
  if (!S_ISREG(seen.st_mode)) {
    found.kind_ = Kind::NotAFile;
    found.cause_ = std::string(at == file ? "" : "a link to ") + whatItIs(seen.st_mode);
    return found;
  }
  // Should a pipe take the name meanwhile, the opening does not wait for it,
  // and what was opened is looked at again.
  const int fd = open(at.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    found.kind_ = errno == ENOENT ? Kind::Missing : Kind::Unreadable;
    found.cause_ = systemMessage(errno);
    return found;
  }
  found.handle_ = fd;
  if (fstat(fd, &seen) != 0 || !S_ISREG(seen.st_mode)) {
    found.close();
    found.kind_ = Kind::NotAFile;
    found.cause_ = whatItIs(seen.st_mode);
    return found;
  }
  found.kind_ = Kind::Plain;
  found.device_ = static_cast<std::uint64_t>(seen.st_dev);
  found.identity_ = static_cast<std::uint64_t>(seen.st_ino);
  found.mode_ = static_cast<unsigned>(seen.st_mode & 07777);
  // One byte past the limit tells whether there is more.
  found.bytes_.resize(limit + 1);
  std::size_t held = 0;
  while (held < found.bytes_.size()) {
    const ssize_t read = ::read(fd, found.bytes_.data() + held, found.bytes_.size() - held);
    if (read < 0 && errno == EINTR) continue;
    if (read < 0) {
      found.kind_ = Kind::Unreadable;
      found.cause_ = systemMessage(errno);
      found.bytes_.clear();
      found.close();
      return found;
    }
    if (read == 0) break;
    held += static_cast<std::size_t>(read);
  }
  found.whole_ = held <= limit;
  found.bytes_.resize(std::min(held, limit));
  return found;
}

std::optional<fs::path> WholeFile::keep(const fs::path& aside, std::string& whyNot) const {
  if (kind_ != Kind::Plain || handle_ < 0) {
    whyNot = "no file to keep";
    return std::nullopt;
  }
  const int fd = static_cast<int>(handle_);
  const std::string opened = "/proc/self/fd/" + std::to_string(fd);
  constexpr int kNames = 1000;
  for (int n = 0; n < kNames; ++n) {
    fs::path name = aside;
    if (n > 0) name += "." + std::to_string(n);
    // The file itself, under a second name; where links cannot be made so
    // (no /proc, another file system, a file removed meanwhile), a copy.
    if (linkat(AT_FDCWD, opened.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
      return name;
    if (errno == EEXIST) continue;
    const int copy = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          static_cast<mode_t>(mode_ & 0777));
    if (copy < 0 && errno == EEXIST) continue;
    if (copy < 0) {
      whyNot = systemMessage(errno);
      return std::nullopt;
    }
    const bool copied = copyInto(fd, copy);
    const int cause = errno;
    if (::close(copy) != 0 || !copied) {
      unlink(name.c_str());
      whyNot = systemMessage(copied ? errno : cause);
      return std::nullopt;
    }
    return name;
  }
  whyNot = "every name up to " + aside.filename().string() + "." + std::to_string(kNames - 1) +
           " is taken";
  return std::nullopt;
}

std::string WholeFile::replace(std::string_view bytes) {
  if (kind_ != Kind::Missing && kind_ != Kind::Plain) return "is not a plain file";
  if (const auto problem = makeFolders(place_.parent_path())) return *problem;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path name = freshName(place_, "new");
    // 0666, as for any new file: the umask takes what the user keeps private.
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return systemMessage(errno);
    // On the disk before it takes the name, so that a crash leaves the old
    // file or the new one, never a part of it.
    const bool written = writeAll(fd, bytes.data(), bytes.size()) && fsync(fd) == 0;
    const int cause = errno;
    if (::close(fd) != 0 || !written) {
      unlink(name.c_str());
      return systemMessage(written ? errno : cause);
    }
    return putInPlace(name);
  }
  return "no free name for the new file";
}

std::string WholeFile::putInPlace(const fs::path& replacement) {
  const auto failed = [&](std::string cause) {
    unlink(replacement.c_str());
    return cause;
  };
  const char* changed = kChanged;
  if (kind_ == Kind::Missing) {
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, replacement.c_str(), AT_FDCWD, place_.c_str(), RENAME_NOREPLACE) == 0)
      return {};
    if (errno == EEXIST) return failed(changed);
    if (errno != EINVAL && errno != ENOSYS) return failed(systemMessage(errno));
#endif
    // A file system that cannot refuse to replace: a second name cannot
    // be made over another file either.
    if (link(replacement.c_str(), place_.c_str()) == 0) {
      unlink(replacement.c_str());
      return {};
    }
    if (errno == EEXIST) return failed(changed);
    struct stat seen {};
    if (lstat(place_.c_str(), &seen) == 0) return failed(changed);
    if (rename(replacement.c_str(), place_.c_str()) == 0) return {};
    return failed(systemMessage(errno));
  }
  if (kind_ != Kind::Plain) return failed("is not a plain file");
  chmod(replacement.c_str(), static_cast<mode_t>(mode_));
#ifdef RENAME_EXCHANGE
  // The two names trade files: what comes back under the replacement's name
  // is what the place held, which must be the file examined.
  if (renameat2(AT_FDCWD, replacement.c_str(), AT_FDCWD, place_.c_str(), RENAME_EXCHANGE) == 0) {
    struct stat previous {};
    if (lstat(replacement.c_str(), &previous) == 0 && sameFile(previous, device_, identity_)) {
      unlink(replacement.c_str());
      return {};
    }
    renameat2(AT_FDCWD, replacement.c_str(), AT_FDCWD, place_.c_str(), RENAME_EXCHANGE);
    return failed(changed);
  }
  if (errno != EINVAL && errno != ENOSYS) return failed(systemMessage(errno));
#endif
  struct stat now {};
  if (lstat(place_.c_str(), &now) != 0 || !S_ISREG(now.st_mode) ||
      !sameFile(now, device_, identity_))
    return failed(changed);
  if (rename(replacement.c_str(), place_.c_str()) == 0) return {};
  return failed(systemMessage(errno));
}

void WholeFile::close() {
  if (handle_ < 0) return;
  ::close(static_cast<int>(handle_));
  handle_ = -1;
}

}  // namespace pelorin
