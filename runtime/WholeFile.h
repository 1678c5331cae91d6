#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pelorin {

// A small file that is read whole and replaced whole, such as a settings
// file, which a user may have edited, linked elsewhere or put something else
// in the place of, and which another running copy of the program may replace
// at any moment. Only a plain file is ever opened: a named pipe would wait for
// its other end, and a device may never end or swallow what is written; and
// nothing but a plain file is ever replaced. A link is followed to the file it
// names, which is then what is read and replaced. One file for each platform
// (WholeFilePosix.cpp, WholeFileWindows.cpp) says how.
class WholeFile {
 public:
  enum class Kind {
    Missing,     // nothing of that name (the folder may be missing too)
    Plain,       // a plain file, read
    NotAFile,    // a folder, a pipe, a device, or a link to one: left alone
    Unreadable,  // a plain file that cannot be read, or a link that cannot be followed
  };

  // Looks at `file` and, for a plain file, reads its first `limit` bytes;
  // never waits.
  static WholeFile examine(const std::filesystem::path& file, std::size_t limit);

  WholeFile(WholeFile&& other) noexcept;
  WholeFile& operator=(WholeFile&& other) noexcept;
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;
  ~WholeFile();

  Kind kind() const { return kind_; }
  // A plain file's bytes, at most `limit` of them, and whether they are all.
  const std::string& bytes() const { return bytes_; }
  bool whole() const { return whole_; }
  // Why a file is unreadable, or what it is when it is no file ("a folder",
  // "a named pipe", "a device", ...).
  const std::string& cause() const { return cause_; }
  // Where the file is or goes, links followed.
  const std::filesystem::path& place() const { return place_; }

  // Keeps the examined plain file under the first of `aside`, `aside.1`,
  // `aside.2`, ... that names nothing, never over another file: the very file
  // examined, even if another file has taken its name since (on Windows, the
  // bytes read when they are all of it, else the file while it is still the
  // one examined). The name it is kept under, or nothing, with the cause in
  // `whyNot`.
  std::optional<std::filesystem::path> keep(const std::filesystem::path& aside,
                                            std::string& whyNot) const;

  // Puts a new file of these bytes in the place of the examined file, with
  // that file's permissions (a new file's for a missing one), as long as the
  // place still holds that file, or for a missing one still nothing: the new
  // file is written beside it, its folder made when missing, and then takes
  // its name. Empty when done, else the cause; the file examined is then as
  // it was.
  std::string replace(std::string_view bytes);
  // The cause replace() gives when the place no longer held the file
  // examined: another copy of the program may have just saved.
  static constexpr const char* kChanged = "was changed by another program while it was saved";

 private:
  WholeFile() = default;
  // The new file `replacement`, beside the place, takes the place's name.
  std::string putInPlace(const std::filesystem::path& replacement);
  void close();

  Kind kind_ = Kind::Missing;
  std::string bytes_;
  bool whole_ = true;
  std::string cause_;
  std::filesystem::path place_;
  // The plain file as opened, -1 for none: a descriptor, held until the end
  // (on Windows, where an open file cannot be replaced, a handle closed once
  // the file is read); with what the system told of it when it was opened.
  std::intptr_t handle_ = -1;
  std::uint64_t device_ = 0;
  std::uint64_t identity_ = 0;
  unsigned mode_ = 0;
};

}  // namespace pelorin
