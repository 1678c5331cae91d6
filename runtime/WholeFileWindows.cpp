// A whole file on Windows: opened only when the system calls it a file on
// disk, held by its handle, kept aside as a copy made under a new name only,
// and replaced by a move over it once it is known to be still the file
// examined.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <system_error>

#include "runtime/SystemMessage.h"
#include "runtime/TextFiles.h"
#include "runtime/WholeFile.h"

namespace pelorin {

namespace fs = std::filesystem;

namespace {

// The class holds a handle as a plain integer, so its header needs no Windows types.
// INVALID_HANDLE_VALUE has the bits of -1, which is also what `handle_` holds when there is none.
HANDLE native(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }
std::intptr_t bitsOf(HANDLE handle) { return reinterpret_cast<std::intptr_t>(handle); }

// Volume serial number and file index together tell one file from another whatever its name. False
// leaves both outputs untouched.
bool identify(HANDLE handle, std::uint64_t& device, std::uint64_t& identity) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(handle, &information)) return false;
  device = information.dwVolumeSerialNumber;
  // Widened before the shift, since a DWORD has only 32 bits: high 1 and low 2 give 0x100000002.
  identity = std::uint64_t{information.nFileIndexHigh} << 32 | information.nFileIndexLow;
  return true;
}

// For `settings.ini`, process 1234, a first call and 567 ticks this gives
// `.settings.ini.new1234-1-567`. It lies in the same folder, so the later move stays on one
// volume.
fs::path freshName(const fs::path& beside) {
  static unsigned counter = 0;
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  return beside.parent_path() /
         (L"." + beside.filename().wstring() + L".new" + std::to_wstring(GetCurrentProcessId()) +
          L"-" + std::to_wstring(++counter) + L"-" + std::to_wstring(ticks));
}

// CREATE_NEW reports a taken name with the first code, a move that may not replace with the
// second.
bool exists(DWORD error) { return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS; }

}  // namespace

// Each early return leaves `bytes_` empty and no handle open; a missing file needs nothing set, as
// `kind_` starts out as Missing.
WholeFile WholeFile::examine(const fs::path& file, std::size_t limit) {
  WholeFile found;
  found.place_ = file;
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  // Asked before `error`, because a missing file can come with an error code as well.
  if (status.type() == fs::file_type::not_found) return found;
  if (error) {
    found.kind_ = Kind::Unreadable;
    found.cause_ = error.message();
    return found;
  }
  if (!fs::is_regular_file(status)) {
    found.kind_ = Kind::NotAFile;
    found.cause_ = fs::is_directory(status) ? "a folder" : "something else than a plain file";
    return found;
  }
  const HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    // The file may have gone between the status check and this opening, which counts as missing,
    // not as unreadable.
    found.kind_ = code == ERROR_FILE_NOT_FOUND ? Kind::Missing : Kind::Unreadable;
    found.cause_ = systemMessage(code);
    return found;
  }
  found.handle_ = bitsOf(handle);
  // Checked again on the open handle, since the name may have passed to something else after the
  // status check. The identity taken here is what keep() and putInPlace() compare with later.
  if (GetFileType(handle) != FILE_TYPE_DISK || !identify(handle, found.device_, found.identity_)) {
    found.close();
    found.kind_ = Kind::NotAFile;
    found.cause_ = "something else than a plain file";
    return found;
  }
  found.kind_ = Kind::Plain;
  // The extra byte shows whether the file goes on. With a limit of 4, a 4-byte file ends at `held`
  // 4 and is whole; a 6-byte file stops at 5, so `whole_` is false and 4 bytes stay.
  found.bytes_.resize(limit + 1);
  std::size_t held = 0;
  while (held < found.bytes_.size()) {
    DWORD read = 0;
    const DWORD piece =
        static_cast<DWORD>(std::min<std::size_t>(found.bytes_.size() - held, 1 << 20));
    if (!ReadFile(handle, found.bytes_.data() + held, piece, &read, nullptr)) {
      found.kind_ = Kind::Unreadable;
      found.cause_ = systemMessage(GetLastError());
      found.bytes_.clear();
      found.close();
      return found;
    }
    if (read == 0) break;
    held += read;
  }
  found.whole_ = held <= limit;
  found.bytes_.resize(std::min(held, limit));
  // An open file cannot be replaced here, not even by another copy of the
  // program saving at the same moment: what is known of it is enough.
  found.close();
  return found;
}

// `whyNot` must come in empty: the loop over the names runs only while it is, and a text in it
// afterwards means failure.
std::optional<fs::path> WholeFile::keep(const fs::path& aside, std::string& whyNot) const {
  if (kind_ != Kind::Plain) {
    whyNot = "no file to keep";
    return std::nullopt;
  }
  // The bytes read, when they are all of it; else the file itself, as long
  // as the place still holds the one examined.
  HANDLE source = INVALID_HANDLE_VALUE;
  // examine() has closed its handle, so a file longer than the limit is opened anew. This handle
  // stays open for the whole copy, so the bytes come from the file just identified even if its
  // name changes hands.
  if (!whole_) {
    source = CreateFileW(place_.c_str(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    std::uint64_t device = 0;
    std::uint64_t identity = 0;
    if (source == INVALID_HANDLE_VALUE || !identify(source, device, identity) ||
        device != device_ || identity != identity_) {
      if (source != INVALID_HANDLE_VALUE) CloseHandle(source);
      whyNot = kChanged;
      return std::nullopt;
    }
  }
  // Fills the new file from `bytes_` or from `source`. On failure `cause` takes the error at once,
  // before another system call can overwrite it.
  const auto copyInto = [&](HANDLE copy, DWORD& cause) {
    if (whole_) {
      for (std::string_view left = bytes_; !left.empty();) {
        DWORD written = 0;
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(left.size(), 1 << 20));
        if (!WriteFile(copy, left.data(), piece, &written, nullptr) || written == 0) {
          cause = GetLastError();
          return false;
        }
        left.remove_prefix(written);
      }
      return true;
    }
    char buffer[1 << 16];
    for (std::uint64_t at = 0;;) {
      // The 64-bit offset goes in as two halves: 0x100010000 becomes Offset 0x10000 and OffsetHigh
      // 1.
      OVERLAPPED where{};
      where.Offset = static_cast<DWORD>(at & 0xFFFFFFFFu);
      where.OffsetHigh = static_cast<DWORD>(at >> 32);
      DWORD read = 0;
      // With an explicit offset, reading at the end fails with ERROR_HANDLE_EOF instead of
      // succeeding with no bytes. `read` is then 0 and the copy is complete.
      if (!ReadFile(source, buffer, sizeof buffer, &read, &where) &&
          GetLastError() != ERROR_HANDLE_EOF) {
        cause = GetLastError();
        return false;
      }
      if (read == 0) return true;
      DWORD written = 0;
      if (!WriteFile(copy, buffer, read, &written, nullptr) || written != read) {
        cause = GetLastError();
        return false;
      }
      at += read;
    }
  };
  std::optional<fs::path> kept;
  constexpr int kNames = 1000;
  for (int n = 0; n < kNames && !kept && whyNot.empty(); ++n) {
    fs::path name = aside;
    if (n > 0) name += "." + std::to_string(n);
    // CREATE_NEW refuses a name already in use, and share mode 0 keeps others from opening the
    // copy until it is finished.
    const HANDLE copy = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (copy == INVALID_HANDLE_VALUE && exists(GetLastError())) continue;
    if (copy == INVALID_HANDLE_VALUE) {
      whyNot = systemMessage(GetLastError());
      break;
    }
    DWORD cause = 0;
    const bool copied = copyInto(copy, cause);
    // Closed before any deletion, which the unshared handle would block.
    CloseHandle(copy);
    if (copied) {
      kept = name;
    } else {
      DeleteFileW(name.c_str());
      whyNot = systemMessage(cause);
    }
  }
  if (source != INVALID_HANDLE_VALUE) CloseHandle(source);
  // Both are empty only when all 1000 names, `aside` and `.1` to `.999`, were taken.
  if (!kept && whyNot.empty())
    whyNot = "every name up to " + aside.filename().string() + "." + std::to_string(kNames - 1) +
             " is taken";
  return kept;
}

// A success changes neither `kind_` nor the stored identity, so the object still describes the old
// file; another save needs a new examine().
std::string WholeFile::replace(std::string_view bytes) {
  if (kind_ != Kind::Missing && kind_ != Kind::Plain) return "is not a plain file";
  if (const auto problem = makeFolders(place_.parent_path())) return *problem;
  // Only a name already taken leads to another attempt; any other failure returns at once.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path name = freshName(place_);
    const HANDLE handle = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE && exists(GetLastError())) continue;
    if (handle == INVALID_HANDLE_VALUE) return systemMessage(GetLastError());
    bool written = true;
    for (std::string_view left = bytes; written && !left.empty();) {
      DWORD done = 0;
      // WriteFile counts in 32 bits, so the size is capped before the cast: 2,500,000 bytes go as
      // 1,048,576, 1,048,576 and 402,848.
      const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(left.size(), 1 << 20));
      written = WriteFile(handle, left.data(), piece, &done, nullptr) && done > 0;
      left.remove_prefix(done);
    }
    // Flushed before the move, so the name does not pass to a file whose contents are still only
    // in memory.
    written = written && FlushFileBuffers(handle);
    // Read before CloseHandle, which may set its own error; it has meaning only when `written` is
    // false.
    const DWORD cause = GetLastError();
    CloseHandle(handle);
    if (!written) {
      DeleteFileW(name.c_str());
      return systemMessage(cause);
    }
    // The file is closed by now, as its unshared handle would block the move. From here
    // putInPlace() either moves it or deletes it.
    return putInPlace(name);
  }
  return "no free name for the new file";
}

std::string WholeFile::putInPlace(const fs::path& replacement) {
  // The argument is evaluated before the body runs, so a GetLastError() in it is read before
  // DeleteFileW can change it.
  const auto failed = [&](std::string cause) {
    DeleteFileW(replacement.c_str());
    return cause;
  };
  const char* changed = kChanged;
  if (kind_ == Kind::Missing) {
    // Without MOVEFILE_REPLACE_EXISTING the move itself fails if a file has appeared there since,
    // so no separate check is needed.
    if (MoveFileExW(replacement.c_str(), place_.c_str(), MOVEFILE_WRITE_THROUGH)) return {};
    const DWORD code = GetLastError();
    return failed(exists(code) ? changed : systemMessage(code));
  }
  if (kind_ != Kind::Plain) return failed("is not a plain file");
  // Still the file examined: the same file of the same volume.
  const HANDLE now = CreateFileW(place_.c_str(), FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  std::uint64_t device = 0;
  std::uint64_t identity = 0;
  // The order matters: identify() runs only on a valid disk handle, and the numbers are compared
  // only once it has filled them.
  const bool same = now != INVALID_HANDLE_VALUE && GetFileType(now) == FILE_TYPE_DISK &&
                    identify(now, device, identity) && device == device_ && identity == identity_;
  // Closed before the move, which this handle could otherwise hinder.
  if (now != INVALID_HANDLE_VALUE) CloseHandle(now);
  if (!same) return failed(changed);
  if (MoveFileExW(replacement.c_str(), place_.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return {};
  return failed(systemMessage(GetLastError()));
}

// May be called repeatedly: examine() closes early, and the destructor and move assignment call it
// again, when -1 makes it do nothing.
void WholeFile::close() {
  if (handle_ == -1) return;
  CloseHandle(native(handle_));
  handle_ = -1;
}

}  // namespace pelorin
