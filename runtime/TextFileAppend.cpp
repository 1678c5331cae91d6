// Appending a line to a file that other running copies of the program may
// append to at the same moment. The two platforms differ only in how the file
// is opened, locked, measured, written, cut back and removed; what is done
// when is in appendToFile at the end.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "runtime/RuntimeError.h"
#include "runtime/TextFiles.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace pelorin {

namespace fs = std::filesystem;

namespace {

// How often an append starts over on a file that another append removed
// between this one's opening and locking it; only a removal after a failed
// first write does that, so a second try always finds a file to stay.
constexpr int kOpenAttempts = 16;

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

#ifdef _WIN32

// In UTF-8, as every report is: the ANSI text would be code page 932 on a
// Japanese Windows.
std::string systemMessage(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = "error " + std::to_string(code);
  if (length > 0) {
    const int size = static_cast<int>(length);
    message.resize(static_cast<std::size_t>(
        WideCharToMultiByte(CP_UTF8, 0, text, size, nullptr, 0, nullptr, nullptr)));
    WideCharToMultiByte(CP_UTF8, 0, text, size, message.data(), static_cast<int>(message.size()),
                        nullptr, nullptr);
  }
  if (text != nullptr) LocalFree(text);
  while (!message.empty() && (isLineEnd(message.back()) || message.back() == '.'))
    message.pop_back();
  return message;
}

OVERLAPPED at(std::uint64_t offset) {
  OVERLAPPED where{};
  where.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  where.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return where;
}

// The lock is one byte far beyond any log's end: a lock on the bytes
// themselves would also stop another program from reading the log meanwhile,
// since Windows enforces byte-range locks on reads and writes.
constexpr std::uint64_t kLockByte = 0x7FFFFFFFFFFFFFFEull;

// The file open and locked for one append.
class LockedFile {
 public:
  // Raises the cause when the file cannot be opened.
  explicit LockedFile(const fs::path& file) {
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
      // Made here, with the right to remove it again should its only
      // record fail; an existing file is opened without that right.
      handle_ = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
      created_ = handle_ != INVALID_HANDLE_VALUE;
      if (!created_ && GetLastError() == ERROR_FILE_EXISTS) {
        handle_ = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle_ == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND) continue;
      }
      if (handle_ == INVALID_HANDLE_VALUE) throw std::runtime_error(systemMessage(GetLastError()));
      OVERLAPPED lock = at(kLockByte);
      locked_ = LockFileEx(handle_, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &lock) != 0;
      // Removed by a failed append that held the lock before this one.
      FILE_STANDARD_INFO standard{};
      if (GetFileInformationByHandleEx(handle_, FileStandardInfo, &standard, sizeof standard) &&
          standard.DeletePending) {
        close();
        continue;
      }
      return;
    }
  }
  ~LockedFile() { close(); }
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;

  bool created() const { return created_; }

  bool plainFile() const { return GetFileType(handle_) == FILE_TYPE_DISK; }

  std::uint64_t size() const {
    LARGE_INTEGER size{};
    return GetFileSizeEx(handle_, &size) ? static_cast<std::uint64_t>(size.QuadPart) : 0;
  }

  // Whether the byte before `end` ends a line; true for nothing there.
  bool endsWithLineEnd(std::uint64_t end) const {
    if (end == 0) return true;
    char last = 0;
    DWORD read = 0;
    OVERLAPPED where = at(end - 1);
    return ReadFile(handle_, &last, 1, &read, &where) && read == 1 && isLineEnd(last);
  }

  // Empty when all the bytes are written at `offset`, else the cause.
  std::string writeAt(std::uint64_t offset, std::string_view bytes) {
    while (!bytes.empty()) {
      const DWORD piece =
          static_cast<DWORD>(std::min<std::size_t>(bytes.size(), std::size_t{1} << 30));
      DWORD written = 0;
      OVERLAPPED where = at(offset);
      if (!WriteFile(handle_, bytes.data(), piece, &written, &where))
        return systemMessage(GetLastError());
      if (written == 0) return "write error";
      bytes.remove_prefix(written);
      offset += written;
    }
    return {};
  }

  // Windows reports a full disk at the write itself.
  std::string finish() { return {}; }

  void cutBackTo(std::uint64_t size) {
    LARGE_INTEGER where{};
    where.QuadPart = static_cast<LONGLONG>(size);
    if (SetFilePointerEx(handle_, where, nullptr, FILE_BEGIN)) SetEndOfFile(handle_);
  }

  // The file goes when the handle is closed, while the lock is still held.
  void remove(const fs::path&) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    SetFileInformationByHandle(handle_, FileDispositionInfo, &disposition, sizeof disposition);
  }

 private:
  void close() {
    if (handle_ == INVALID_HANDLE_VALUE) return;
    if (locked_) {
      OVERLAPPED lock = at(kLockByte);
      UnlockFileEx(handle_, 0, 1, 0, &lock);
    }
    CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    locked_ = false;
  }

  HANDLE handle_ = INVALID_HANDLE_VALUE;
  bool created_ = false;
  bool locked_ = false;
};

#else

std::string systemMessage(int code) { return std::strerror(code); }

// The same file still under this name: not one that another append removed
// after this one had opened it.
bool stillNamed(int fd, const fs::path& file) {
  struct stat opened {};
  struct stat named {};
  return fstat(fd, &opened) == 0 && opened.st_nlink > 0 && stat(file.c_str(), &named) == 0 &&
         named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

// The file open and locked for one append.
class LockedFile {
 public:
  // Raises the cause when the file cannot be opened.
  explicit LockedFile(const fs::path& file) {
    // Not a pipe's reader to wait for, should a pipe have taken the name.
    constexpr int kFlags = O_APPEND | O_CLOEXEC | O_NONBLOCK;
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
      // Read too, for the last byte.
      fd_ = open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | kFlags, 0666);
      created_ = fd_ >= 0;
      if (!created_ && errno == EEXIST) {
        fd_ = open(file.c_str(), O_RDWR | kFlags);
        // A file that may only be written is still appended to.
        if (fd_ < 0 && errno == EACCES) fd_ = open(file.c_str(), O_WRONLY | kFlags);
        // A link to a file yet to be made: the file is made through it.
        std::error_code error;
        if (fd_ < 0 && errno == ENOENT && fs::is_symlink(file, error)) {
          fd_ = open(file.c_str(), O_RDWR | O_CREAT | kFlags, 0666);
          if (fd_ < 0) throw std::runtime_error(systemMessage(errno));
        }
        if (fd_ < 0 && errno == ENOENT) continue;
      }
      if (fd_ < 0) throw std::runtime_error(systemMessage(errno));
      // A file system without locks still takes the record.
      while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
      if (stillNamed(fd_, file)) return;
      ::close(fd_);
      fd_ = -1;
    }
    throw std::runtime_error("the file was removed while it was opened");
  }
  ~LockedFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;

  bool created() const { return created_; }

  bool plainFile() const {
    struct stat opened {};
    return fstat(fd_, &opened) == 0 && S_ISREG(opened.st_mode);
  }

  std::uint64_t size() const {
    struct stat opened {};
    return fstat(fd_, &opened) == 0 ? static_cast<std::uint64_t>(opened.st_size) : 0;
  }

  // Whether the byte before `end` ends a line; true for nothing there. A
  // byte that cannot be read counts as none, so the record gets a line
  // of its own: the reader skips an empty line.
  bool endsWithLineEnd(std::uint64_t end) const {
    if (end == 0) return true;
    char last = 0;
    return pread(fd_, &last, 1, static_cast<off_t>(end - 1)) == 1 && isLineEnd(last);
  }

  // Empty when all the bytes are written, else the cause.
  std::string writeAt(std::uint64_t, std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) return systemMessage(errno);
      if (written == 0) return "write error";
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
  }

  // A file system that reports a failed write only when the file is closed
  // (NFS) does so at the close of any of its descriptors, so a copy is
  // closed while the lock is still held on this one.
  std::string finish() {
    const int copy = dup(fd_);
    if (copy < 0) return {};
    return ::close(copy) == 0 ? std::string() : systemMessage(errno);
  }

  void cutBackTo(std::uint64_t size) {
    while (ftruncate(fd_, static_cast<off_t>(size)) != 0 && errno == EINTR) {
    }
  }

  void remove(const fs::path& file) {
    if (stillNamed(fd_, file)) unlink(file.c_str());
  }

 private:
  int fd_ = -1;
  bool created_ = false;
};

#endif

}  // namespace

void appendToFile(const fs::path& file, std::string_view bytes) {
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  if (fs::is_directory(status)) throw RuntimeError(file, "cannot be written: is a folder");
  // Opening a named pipe for writing waits for a reader.
  if (fs::exists(status) && !fs::is_regular_file(status))
    throw RuntimeError(file, "cannot be written: is not a plain file (a pipe or a device)");
  std::optional<LockedFile> locked;
  try {
    locked.emplace(file);
  } catch (const std::runtime_error& cause) {
    throw RuntimeError(file, std::string("cannot be opened for appending: ") + cause.what());
  }
  LockedFile& log = *locked;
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
  if (cause.empty()) return;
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
  const std::string cannotOpen = "cannot be opened for appending: ";
#ifdef _WIN32
  if (fs::exists(status)) {
    const HANDLE handle = CreateFileW(file.c_str(), FILE_APPEND_DATA,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return cannotOpen + systemMessage(GetLastError());
    CloseHandle(handle);
    return std::nullopt;
  }
  // Whether the folder takes a new file is known only by making one, and
  // the log is made by the first catch, not here.
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (!fs::is_directory(folder, error)) return cannotOpen + systemMessage(ERROR_PATH_NOT_FOUND);
#else
  if (fs::exists(status)) {
    const int fd = open(file.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return cannotOpen + systemMessage(errno);
    ::close(fd);
    return std::nullopt;
  }
  // The log is made by the first catch, not here: its folder must take it.
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (access(folder.c_str(), W_OK | X_OK) != 0) return cannotOpen + systemMessage(errno);
#endif
  return std::nullopt;
}

}  // namespace pelorin
