#include "runtime/ProgramFolder.h"

namespace pelorin {

namespace fs = std::filesystem;

namespace {

fs::path firstHolding(const fs::path& preferred, const fs::path& fallback, const char* name) {
  std::error_code error;
  return fs::is_regular_file(preferred / name, error) ? preferred : fallback;
}

}  // namespace

ProgramFolder locateProgramFolder(const fs::path& executableFolder,
                                  const fs::path& userDataFolder) {
  std::error_code error;
  if (fs::is_regular_file(executableFolder / "qelpin.mes", error)) {
    return ProgramFolder{executableFolder, {}, {}};
  }
  const fs::path installed = executableFolder.parent_path() / "share" / "pelorin";
  return ProgramFolder{userDataFolder, firstHolding(userDataFolder, installed, "qelpin.mes"),
                       firstHolding(userDataFolder, installed, "qelpin.wav")};
}

}  // namespace pelorin
