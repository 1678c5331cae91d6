#pragma once

#include <filesystem>

namespace pelorin {

// The folder the program's files are named from, and those names.
struct ProgramFolder {
  std::filesystem::path folder;

  std::filesystem::path messageFile() const { return folder / "qelpin.mes"; }
  std::filesystem::path catchLog() const { return folder / "qelpin.dat"; }
  std::filesystem::path biteSound() const { return folder / "qelpin.wav"; }
};

}  // namespace pelorin
