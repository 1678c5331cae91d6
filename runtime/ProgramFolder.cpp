/*
 * Decides from the files found beside the program where messages, sound and the catch log belong,
 * and reports what stands in the way of using them. locateProgramFolder only looks and picks,
 * making nothing; the other functions work on the ProgramFolder it returns. makeCatchLogFolder and
 * requireMessageFile throw a RuntimeError, while catchLogProblem hands the same kind of report
 * back as text.
 */
#include "runtime/ProgramFolder.h"

#include "runtime/RuntimeError.h"
#include "runtime/TextFiles.h"

namespace pelorin {

namespace fs = std::filesystem;

namespace {

// With the error code overload a folder that cannot be read counts as not holding the file instead
// of throwing.
bool holds(const fs::path& folder, const char* name) {
  std::error_code error;
  return fs::is_regular_file(folder / name, error);
}

// The fallback is returned unchecked, so a file that is in neither folder gets the fallback's
// path.
fs::path firstHolding(const fs::path& preferred, const fs::path& fallback, const char* name) {
  return holds(preferred, name) ? preferred : fallback;
}

}  // namespace

ProgramFolder locateProgramFolder(const fs::path& executableFolder,
                                  const fs::path& userDataFolder) {
  // The build's own files win over the user's copies: a developer runs the
  // build to see the files it was built with.
  if (holds(executableFolder, kBuildTreeMarker)) {
    // messagePlaces stays empty here, so requireMessageFile returns at once for this layout.
    return ProgramFolder{userDataFolder, executableFolder, executableFolder, true};
  }
  if (holds(executableFolder, "qelpin.mes")) {
    return ProgramFolder{executableFolder, {}, {}};
  }
  // From /opt/game/bin this gives /opt/game/share/pelorin.
  const fs::path installed = executableFolder.parent_path() / "share" / "pelorin";
  return ProgramFolder{userDataFolder,
                       firstHolding(userDataFolder, installed, "qelpin.mes"),
                       firstHolding(userDataFolder, installed, "qelpin.wav"),
                       true,
                       {executableFolder, userDataFolder, installed}};
}

void makeCatchLogFolder(const ProgramFolder& folder) {
  if (!folder.makesFolder) return;
  if (const auto problem = makeFolders(folder.folder)) {
    throw RuntimeError(folder.catchLog(), "cannot be opened for appending: " + *problem);
  }
}

std::optional<std::string> catchLogProblem(const ProgramFolder& folder) {
  const fs::path log = folder.catchLog();
  try {
    makeCatchLogFolder(folder);
  } catch (const RuntimeError& error) {
    return error.what();
  }
  // Built only for its wording, not thrown, so both kinds of problem read alike.
  if (const auto problem = whyAppendingFails(log)) return RuntimeError(log, *problem).what();
  return std::nullopt;
}

void requireMessageFile(const ProgramFolder& folder) {
  if (folder.messagePlaces.empty()) return;
  std::error_code error;
  if (fs::exists(folder.messageFile(), error)) return;
  std::string places;
  for (std::size_t i = 0; i < folder.messagePlaces.size(); ++i) {
    // Three places are joined as "a, b and c".
    if (i > 0) places += i + 1 == folder.messagePlaces.size() ? " and " : ", ";
    places += reportedName(folder.messagePlaces[i]);
  }
  throw RuntimeError(folder.messageFile(),
                     "file not found; qelpin.mes was looked for in " + places);
}

}  // namespace pelorin
