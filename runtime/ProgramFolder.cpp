#include "runtime/ProgramFolder.h"

namespace pelorin {

namespace fs = std::filesystem;

namespace {

bool holds(const fs::path& folder, const char* name) {
  std::error_code error;
  return fs::is_regular_file(folder / name, error);
}

fs::path firstHolding(const fs::path& preferred, const fs::path& fallback, const char* name) {
  return holds(preferred, name) ? preferred : fallback;
}

}  // namespace

ProgramFolder locateProgramFolder(const fs::path& executableFolder,
                                  const fs::path& userDataFolder) {
  // The build's own files win over the user's copies: a developer runs the
  // build to see the files it was built with.
  if (holds(executableFolder, kBuildTreeMarker)) {
    return ProgramFolder{userDataFolder, executableFolder, executableFolder};
  }
  if (holds(executableFolder, "qelpin.mes")) {
    return ProgramFolder{executableFolder, {}, {}};
  }
  const fs::path installed = executableFolder.parent_path() / "share" / "pelorin";
  return ProgramFolder{userDataFolder, firstHolding(userDataFolder, installed, "qelpin.mes"),
                       firstHolding(userDataFolder, installed, "qelpin.wav")};
}

}  // namespace pelorin
