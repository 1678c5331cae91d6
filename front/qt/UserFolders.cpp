#include "front/qt/UserFolders.h"

#include <QStandardPaths>
#include <QString>

#ifdef _WIN32
#include <shlobj.h>
#endif

namespace pelorin {

namespace fs = std::filesystem;

namespace {

fs::path qtPath(const QString& folder) { return fs::path(folder.toStdU16String()); }

#ifdef _WIN32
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
#endif

}  // namespace

fs::path userDataFolder() {
#ifdef _WIN32
  return roamingFolder();
#else
  return qtPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) / "pelorin";
#endif
}

fs::path userConfigFolder() {
#ifdef _WIN32
  return roamingFolder();
#else
  return qtPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)) /
         "pelorin";
#endif
}

}  // namespace pelorin
