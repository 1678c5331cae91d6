#pragma once

#include <QPoint>
#include <QString>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "runtime/ProgramFolder.h"

namespace pelorin {

// The language of the menu, the dialogs and the album: the system's, or one
// chosen in the menu.
enum class Language { System, English, Japanese };

// What the window remembers from one run to the next.
struct WindowPlacement {
  static constexpr int kMinZoom = 1;
  static constexpr int kMaxZoom = 4;

  int zoom = 1;
  bool alwaysOnTop = false;
  // No window frame; the caption in a strip of the window's own.
  bool frameless = false;
  Language language = Language::System;
  // The top left of the window's frame; none until the window was moved.
  std::optional<QPoint> position;

  bool operator==(const WindowPlacement&) const = default;
};

// pelorin.ini, an INI file in Qt's format, each time looked at, read and
// written within the call. Whatever is wrong with it (damaged, binary,
// empty, a folder, a pipe or a device in its place, unreadable, unwritable)
// leaves the defaults for what could not be read and a working program; the
// report of it, one line naming the file (and the line, where there is one),
// goes to `report`, each kind of fault once. Nothing but a plain file, or a
// new one, is ever opened or replaced (see WholeFile), and a file that could
// not be read whole is kept beside it before it is saved over. The keys are
// those of one table in WindowSettings.cpp. The catch log is never touched
// here.
class WindowSettings {
 public:
  using Report = std::function<void(const std::string&)>;

  // No file: nothing is read or remembered.
  WindowSettings() = default;
  // Reports go to standard error unless `report` is given.
  explicit WindowSettings(std::filesystem::path file, Report report = {});

  const std::filesystem::path& file() const { return file_; }
  bool remembers() const { return !file_.empty(); }

  // Every value is checked: a zoom outside 1 to 4, a switch that is neither
  // true nor false, a position that is no pair of whole numbers in reach of
  // a screen's coordinates each fall back to the default. A line that is no
  // setting (no "=") is told and skipped.
  WindowPlacement read();
  // Saves over what the file holds, keeping the keys this program does not
  // know. A damaged file, or one with a line that is no setting, is first
  // kept under the first free name of pelorin.ini.damaged,
  // pelorin.ini.damaged.1, ...; a file that is not what it should be is left
  // as it is, and nothing is saved.
  void write(const WindowPlacement& placement);

  // The kinds of fault, each reported once.
  enum class Fault { NoFile, Unreadable, Damaged, LineSkipped, ValueIgnored, Unwritable };

 private:
  void report(Fault fault, const std::string& what, int line = 0);

  std::filesystem::path file_;
  Report report_;
  unsigned reported_ = 0;
};

// Beside the program in the portable layout (the folder that holds the
// message file), otherwise pelorin.ini in the user's settings folder for
// Pelorin (userConfigFolder(): ~/.config/pelorin, %APPDATA%\Pelorin).
std::filesystem::path settingsFile(const ProgramFolder& folder,
                                   const std::filesystem::path& executableFolder,
                                   const std::filesystem::path& userSettingsFolder);

}  // namespace pelorin
