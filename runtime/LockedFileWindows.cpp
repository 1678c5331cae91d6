// The file of an append on Windows: written at the offset measured under the
// lock, locked with LockFileEx.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "runtime/LockedFile.h"
#include "runtime/SystemMessage.h"

namespace pelorin {

namespace fs = std::filesystem;

namespace {

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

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

// INVALID_HANDLE_VALUE's bits are those of -1.
HANDLE native(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }
std::intptr_t bitsOf(HANDLE handle) { return reinterpret_cast<std::intptr_t>(handle); }

}  // namespace

LockedFile::LockedFile(const fs::path& file, std::chrono::milliseconds lockWait) {
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    // Made here, with the right to remove it again should its only record
    // fail; an existing file is opened without that right.
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    created_ = handle != INVALID_HANDLE_VALUE;
    if (!created_ && GetLastError() == ERROR_FILE_EXISTS) {
      handle = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND) continue;
    }
    if (handle == INVALID_HANDLE_VALUE) throw std::runtime_error(systemMessage(GetLastError()));
    handle_ = bitsOf(handle);
    // Tried again and again rather than waited for, so that the wait has an
    // end; a file system without locks still takes the record.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until = Clock::now() + lockWait;
    while (true) {
      OVERLAPPED lock = at(kLockByte);
      locked_ = LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                           &lock) != 0;
      if (locked_ || GetLastError() != ERROR_LOCK_VIOLATION) break;
      const Clock::time_point now = Clock::now();
      if (now >= until) {
        heldElsewhere_ = true;
        return;
      }
      Sleep(static_cast<DWORD>(std::clamp<long long>(
          std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count(), 1, 5)));
    }
    // Removed by a failed append that held the lock before this one.
    FILE_STANDARD_INFO standard{};
    if (GetFileInformationByHandleEx(handle, FileStandardInfo, &standard, sizeof standard) &&
        standard.DeletePending) {
      close();
      continue;
    }
    return;
  }
}

LockedFile::~LockedFile() { close(); }

void LockedFile::close() {
  if (native(handle_) == INVALID_HANDLE_VALUE) return;
  if (locked_) {
    OVERLAPPED lock = at(kLockByte);
    UnlockFileEx(native(handle_), 0, 1, 0, &lock);
  }
  CloseHandle(native(handle_));
  handle_ = bitsOf(INVALID_HANDLE_VALUE);
  locked_ = false;
}

bool LockedFile::plainFile() const { return GetFileType(native(handle_)) == FILE_TYPE_DISK; }

std::uint64_t LockedFile::size() const {
  LARGE_INTEGER size{};
  return GetFileSizeEx(native(handle_), &size) ? static_cast<std::uint64_t>(size.QuadPart) : 0;
}

bool LockedFile::endsWithLineEnd(std::uint64_t end) const {
  if (end == 0) return true;
  char last = 0;
  DWORD read = 0;
  OVERLAPPED where = at(end - 1);
  return ReadFile(native(handle_), &last, 1, &read, &where) && read == 1 && isLineEnd(last);
}

std::string LockedFile::writeAt(std::uint64_t offset, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD piece =
        static_cast<DWORD>(std::min<std::size_t>(bytes.size(), std::size_t{1} << 30));
    DWORD written = 0;
    OVERLAPPED where = at(offset);
    if (!WriteFile(native(handle_), bytes.data(), piece, &written, &where))
      return systemMessage(GetLastError());
    if (written == 0) return "write error";
    bytes.remove_prefix(written);
    offset += written;
  }
  return {};
}

// Windows reports a full disk at the write itself.
std::string LockedFile::finish() { return {}; }

void LockedFile::cutBackTo(std::uint64_t size) {
  LARGE_INTEGER where{};
  where.QuadPart = static_cast<LONGLONG>(size);
  if (SetFilePointerEx(native(handle_), where, nullptr, FILE_BEGIN)) SetEndOfFile(native(handle_));
}

// The file goes when the handle is closed, while the lock is still held.
void LockedFile::remove(const fs::path&) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = TRUE;
  SetFileInformationByHandle(native(handle_), FileDispositionInfo, &disposition,
                             sizeof disposition);
}

std::optional<std::string> LockedFile::whyOpeningFails(const fs::path& file, bool exists) {
  if (exists) {
    const HANDLE handle = CreateFileW(file.c_str(), FILE_APPEND_DATA,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return systemMessage(GetLastError());
    CloseHandle(handle);
    return std::nullopt;
  }
  // Whether the folder takes a new file is known only by making one, and
  // the log is made by the first catch, not here.
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  std::error_code error;
  if (!fs::is_directory(folder, error)) return systemMessage(ERROR_PATH_NOT_FOUND);
  return std::nullopt;
}

}  // namespace pelorin
