#include "front/qt/UserFolders.h"

#ifdef _WIN32
#include <shlobj.h>

#include <QStandardPaths>
#include <QString>
#else
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#endif

namespace pelorin {

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
fs::path qtPath(const QString& folder) { return fs::path(folder.toStdU16String()); }

// Qt names the roaming folder only together with the program's own name and
// its maker's, so it comes from Windows itself.
fs::path roamingFolder() {
  PWSTR folder = nullptr;
  fs::path roaming;
  if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder) == S_OK) roaming = folder;
  CoTaskMemFree(folder);
  if (roaming.empty())
    roaming = qtPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
  return roaming / L"Pelorin";
}
#else
// The folder the XDG variable names, when it names one in full, else
// `fallback` in the home folder, as Qt's QStandardPaths finds them, but in the
// system's own bytes: a name that is no UTF-8 would not come through a
// QString whole.
fs::path xdgFolder(const char* variable, const char* fallback) {
  if (const char* named = std::getenv(variable); named != nullptr && named[0] == '/')
    return fs::path(named);
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') {
    const passwd* user = getpwuid(getuid());
    home = user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "/";
  }
  return fs::path(home) / fallback;
}
#endif

}  // namespace

fs::path userDataFolder() {
#ifdef _WIN32
  return roamingFolder();
#else
  return xdgFolder("XDG_DATA_HOME", ".local/share") / "pelorin";
#endif
}

fs::path userConfigFolder() {
#ifdef _WIN32
  return roamingFolder();
#else
  return xdgFolder("XDG_CONFIG_HOME", ".config") / "pelorin";
#endif
}

}  // namespace pelorin
