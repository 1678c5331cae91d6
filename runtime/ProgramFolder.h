#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {

// The folder the program's files are named from, and those names. An
// installed program cannot write beside itself, so there the message and
// sound files may come from other folders than the catch log's.
struct ProgramFolder {
  std::filesystem::path folder;
  std::filesystem::path messageFolder = {};  // empty: `folder`
  std::filesystem::path soundFolder = {};    // empty: `folder`
  // The catch log's folder is the user's, made when it is missing.
  bool makesFolder = false;
  // Where the message file was looked for, in order, when it was searched
  // for; named when none of them holds it.
  std::vector<std::filesystem::path> messagePlaces = {};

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

// Makes the catch log's folder when the layout keeps the log in the user's
// folder and that is not there yet. One that cannot be made raises a
// RuntimeError that names the log, the folder that could not be made and why.
void makeCatchLogFolder(const ProgramFolder& folder);

// What would keep a catch from being written, found at start-up: the log's
// folder is made as by makeCatchLogFolder, and the log is tried for
// appending without being made or changed. The report names the path and the
// cause; nothing when a catch can be written.
std::optional<std::string> catchLogProblem(const ProgramFolder& folder);

// Raises the RuntimeError for a message file that none of the places looked
// in holds, naming them all; does nothing when the file is there or was not
// searched for.
void requireMessageFile(const ProgramFolder& folder);

}  // namespace pelorin
