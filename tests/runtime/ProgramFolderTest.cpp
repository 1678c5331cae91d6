#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/ProgramFolder.h"
#include "tests/support/TestFolder.h"

namespace pelorin {
namespace {

namespace fs = std::filesystem;

// A tree with an installed program in prefix/games, its share folder, a build
// folder, a folder the user made, and the user's data folder; each case puts
// some files in it and says where the three files must be found.
struct Case {
  const char* name;
  const char* programIn;  // "games", "build" or "mine"
  std::vector<std::string> present;
  const char* catchLogIn;
  const char* messagesIn;
  const char* soundIn;
};

const Case kCases[] = {
    {"the build: its own files, catches with the user",
     "build",
     {"build/pelorin-build.txt", "build/qelpin.mes", "build/qelpin.wav"},
     "data",
     "build",
     "build"},
    {"the build: the user's copies do not hide the build's",
     "build",
     {"build/pelorin-build.txt", "build/qelpin.mes", "data/qelpin.mes", "data/qelpin.wav"},
     "data",
     "build",
     "build"},
    {"a folder of the user's own is portable",
     "mine",
     {"mine/qelpin.mes", "data/qelpin.mes"},
     "mine",
     "mine",
     "mine"},
    {"installed, nothing of the user's",
     "games",
     {"share/pelorin/qelpin.mes", "share/pelorin/qelpin.wav"},
     "data",
     "share/pelorin",
     "share/pelorin"},
    {"installed, the user's own messages",
     "games",
     {"share/pelorin/qelpin.mes", "share/pelorin/qelpin.wav", "data/qelpin.mes"},
     "data",
     "data",
     "share/pelorin"},
    {"installed, the user's own sound",
     "games",
     {"share/pelorin/qelpin.mes", "data/qelpin.wav"},
     "data",
     "share/pelorin",
     "data"},
    // A build's marker only counts as a file; a stray folder of the name does not.
    {"a folder named like the marker is no build",
     "mine",
     {"mine/qelpin.mes", "mine/pelorin-build.txt/x"},
     "mine",
     "mine",
     "mine"},
};

TEST(ProgramFolder, FindsEachFileByWhatTheFoldersHold) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const fs::path root = test::testFolder("programfolder-");
    for (const char* folder : {"games", "build", "mine", "share/pelorin", "data"}) {
      fs::create_directories(root / folder);
    }
    for (const std::string& file : c.present) {
      fs::create_directories((root / file).parent_path());
      std::ofstream(root / file) << "x";
    }
    const ProgramFolder found = locateProgramFolder(root / c.programIn, root / "data");
    EXPECT_EQ(found.catchLog(), root / c.catchLogIn / "qelpin.dat");
    EXPECT_EQ(found.messageFile(), root / c.messagesIn / "qelpin.mes");
    EXPECT_EQ(found.biteSound(), root / c.soundIn / "qelpin.wav");
  }
}

}  // namespace
}  // namespace pelorin
