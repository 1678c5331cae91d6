#pragma once

#include <filesystem>

namespace pelorin {

// The folder the program's files are named from, and those names. An
// installed program cannot write beside itself, so there the message and
// sound files may come from other folders than the catch log's.
struct ProgramFolder {
  std::filesystem::path folder;
  std::filesystem::path messageFolder = {};  // empty: `folder`
  std::filesystem::path soundFolder = {};    // empty: `folder`

  std::filesystem::path messageFile() const { return orFolder(messageFolder) / "qelpin.mes"; }
  std::filesystem::path catchLog() const { return folder / "qelpin.dat"; }
  std::filesystem::path biteSound() const { return orFolder(soundFolder) / "qelpin.wav"; }

 private:
  const std::filesystem::path& orFolder(const std::filesystem::path& other) const {
    return other.empty() ? folder : other;
  }
};

// The build writes this file beside the programs it makes. A folder that
// holds it is a build, not a game a player keeps: cleaning it must not take
// the player's catches with it.
inline constexpr const char* kBuildTreeMarker = "pelorin-build.txt";

// Where the program's files are, by what its own folder holds:
// - a build (kBuildTreeMarker): the message and sound files of the build,
//   the catch log in the user's data folder;
// - a portable game (the message file): everything in the program's folder;
// - otherwise the installed layout: the catch log in the user's data folder,
//   the message and sound files from there when present, else from the
//   installed share folder beside the program's folder (../share/pelorin).
ProgramFolder locateProgramFolder(const std::filesystem::path& executableFolder,
                                  const std::filesystem::path& userDataFolder);

}  // namespace pelorin
