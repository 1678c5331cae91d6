#pragma once

#include <QString>
#include <filesystem>
#include <optional>

namespace pelorin {

// The Exec line of a desktop entry that starts `program` with no arguments:
// the path quoted as desktops expect an Exec line to quote it, its ", `, $ and
// \ escaped inside the quotes and its % doubled, and then written as a
// string value, which doubles each backslash once more.
QString desktopExec(const QString& program);

// The program an Exec line starts: its first argument, unquoted and
// unescaped; none when the line is no such command.
std::optional<QString> execProgram(const QString& exec);

// Starting Pelorin when the user logs in: on Linux (and every other
// freedesktop desktop) an XDG autostart entry, on Windows a value in the
// current user's Run key. The program started is the one running now,
// whichever copy that is: the installed one, a portable folder's, a build.
class LoginStart {
 public:
  // `program` is the absolute path of the running executable;
  // `autostartFolder` where the entries go ($XDG_CONFIG_HOME/autostart),
  // which Windows does not use.
  LoginStart(QString program, const std::filesystem::path& autostartFolder);

  // The entry or value as the session reads it, the running program's.
  static LoginStart forThisProgram();

  // Whether an entry exists that starts this very program. One of another
  // copy, or one the desktop was told to leave alone (Hidden), is none.
  bool enabled() const;
  // Writes or removes the entry; the reason it could not, naming the file
  // or the key, when it could not.
  std::optional<QString> setEnabled(bool enabled);

  // The file of the autostart entry (Linux), or the key's name with the
  // value's (Windows), for messages.
  QString where() const;
  const QString& program() const { return program_; }

 private:
  QString program_;
  std::filesystem::path entry_;
};

}  // namespace pelorin
