#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "runtime/ExecutableFolder.h"
#include "runtime/ProgramFolder.h"
#include "runtime/RuntimeError.h"
#include "tests/support/TestFolder.h"

namespace pelorin {
namespace {

namespace fs = std::filesystem;

// A tree with an installed program in prefix/games, its share folder, a build
// folder, a folder the user made, and the user's data folder; each case puts
// some files in it and says where the three files must be found, and whether
// the message file was searched for (then beside the program, in the user's
// folder and in the share folder, in this order).
struct Case {
  const char* name;
  const char* programIn;  // "games", "build" or "mine"
  std::vector<std::string> present;
  const char* catchLogIn;
  const char* messagesIn;
  const char* soundIn;
  bool searched = false;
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
    {"a folder of the user's own: its sound even when missing, never the user's copies",
     "mine",
     {"mine/qelpin.mes", "data/qelpin.mes", "data/qelpin.wav", "share/pelorin/qelpin.wav"},
     "mine",
     "mine",
     "mine"},
    {"a folder with the sound but no messages is no portable game",
     "mine",
     {"mine/qelpin.wav", "share/pelorin/qelpin.mes", "share/pelorin/qelpin.wav"},
     "data",
     "share/pelorin",
     "share/pelorin",
     true},
    {"the build without its message file is still the build",
     "build",
     {"build/pelorin-build.txt", "data/qelpin.mes", "share/pelorin/qelpin.mes"},
     "data",
     "build",
     "build"},
    {"installed, nothing of the user's",
     "games",
     {"share/pelorin/qelpin.mes", "share/pelorin/qelpin.wav"},
     "data",
     "share/pelorin",
     "share/pelorin",
     true},
    {"installed, the user's own messages",
     "games",
     {"share/pelorin/qelpin.mes", "share/pelorin/qelpin.wav", "data/qelpin.mes"},
     "data",
     "data",
     "share/pelorin",
     true},
    {"installed, the user's own sound",
     "games",
     {"share/pelorin/qelpin.mes", "data/qelpin.wav"},
     "data",
     "share/pelorin",
     "data",
     true},
    {"installed, the user's own sound over the installed one",
     "games",
     {"share/pelorin/qelpin.mes", "share/pelorin/qelpin.wav", "data/qelpin.wav"},
     "data",
     "share/pelorin",
     "data",
     true},
    {"installed, both of the user's own",
     "games",
     {"share/pelorin/qelpin.mes", "share/pelorin/qelpin.wav", "data/qelpin.mes", "data/qelpin.wav"},
     "data",
     "data",
     "data",
     true},
    {"installed, the user's own and nothing installed",
     "games",
     {"data/qelpin.mes", "data/qelpin.wav"},
     "data",
     "data",
     "data",
     true},
    {"installed, nothing anywhere: the installed names",
     "games",
     {},
     "data",
     "share/pelorin",
     "share/pelorin",
     true},
    // Only a file counts; a folder of the name does not.
    {"installed, a folder named like the user's message file",
     "games",
     {"share/pelorin/qelpin.mes", "data/qelpin.mes/x", "data/qelpin.wav/x"},
     "data",
     "share/pelorin",
     "share/pelorin",
     true},
    // A build's marker only counts as a file; a stray folder of the name does not.
    {"a folder named like the marker is no build",
     "mine",
     {"mine/qelpin.mes", "mine/pelorin-build.txt/x"},
     "mine",
     "mine",
     "mine"},
};

// The program's own folder, wherever it was started from: the folder of this
// test program, not the working folder.
TEST(ExecutableFolder, IsTheProgramsFolderNotTheWorkingOne) {
  const fs::path before = fs::current_path();
  fs::current_path(test::testFolder(""));
  const fs::path folder = executableFolder();
  fs::current_path(before);
#if defined(_WIN32)
  EXPECT_TRUE(fs::exists(folder / "pelorin_unit_tests.exe")) << folder;
#elif defined(__EMSCRIPTEN__)
  EXPECT_TRUE(fs::exists(folder / "pelorin_unit_tests.js")) << folder;
#else
  EXPECT_TRUE(fs::exists(folder / "pelorin_unit_tests")) << folder;
#endif
  EXPECT_TRUE(folder.is_absolute()) << folder;
}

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
    // A catch log away from the program sits in a folder that may be missing.
    EXPECT_EQ(found.makesFolder, std::string(c.catchLogIn) != c.programIn);
    const std::vector<fs::path> places = {root / c.programIn, root / "data",
                                          root / "share/pelorin"};
    EXPECT_EQ(found.messagePlaces, c.searched ? places : std::vector<fs::path>{});
  }
}

// At start-up: the log's folder is made when the layout asks for it, and
// what would keep a catch from being written is told with the path and the
// cause; nothing is written, and a missing log is not made.
TEST(ProgramFolder, CatchLogProblemsAtStartUp) {
  const fs::path root = test::testFolder("programfolder-");
#ifdef _WIN32
  // Windows' own words for it (FormatMessage's, in the user's language).
  const std::string kNoSuchFolder = std::system_category().message(3 /* ERROR_PATH_NOT_FOUND */);
#else
  const std::string kNoSuchFolder = "No such file or directory";
#endif
  const struct {
    const char* what;
    fs::path folder;
    bool makesFolder;
    void (*prepare)(const fs::path& root);
    std::string problem;  // after the log's path and ": "; empty for none
  } cases[] = {
      {"the user's folder missing: it is made", root / "home/.local/share/pelorin", true,
       [](const fs::path&) {}, ""},
      {"a log already there", root / "kept", false,
       [](const fs::path& at) {
         fs::create_directories(at / "kept");
         std::ofstream(at / "kept" / "qelpin.dat") << " 3 03/12 14:05 A\r\n";
       },
       ""},
      {"a file in the way of the user's folder", root / "file/data/pelorin", true,
       [](const fs::path& at) { std::ofstream(at / "file") << "x"; },
       "cannot be opened for appending: cannot make the folder " +
           reportedName(root / "file/data") + ": " + reportedName(root / "file") +
           " is a file, not a folder"},
      {"a file of the user's folder's name", root / "named", true,
       [](const fs::path& at) { std::ofstream(at / "named") << "x"; },
       "cannot be opened for appending: cannot make the folder " + reportedName(root / "named") +
           ": a file of that name is in the way"},
      {"the log is a folder", root / "box", false,
       [](const fs::path& at) { fs::create_directories(at / "box" / "qelpin.dat"); },
       "cannot be written: is a folder"},
#ifndef _WIN32
      // (Windows lets only administrators make links.)
      {"the log is a link to itself", root / "loop", false,
       [](const fs::path& at) {
         fs::create_directories(at / "loop");
         fs::create_symlink("qelpin.dat", at / "loop" / "qelpin.dat");
       },
       // In the C library's words, which glibc and musl (the browser
       // build's) put apart.
       "cannot be opened for appending: " + std::generic_category().message(ELOOP)},
#endif
      {"a portable folder gone: not made again", root / "gone", false, [](const fs::path&) {},
       "cannot be opened for appending: " + kNoSuchFolder},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.prepare(root);
    const ProgramFolder folder{c.folder, {}, {}, c.makesFolder};
    std::error_code error;
    const bool hadLog = fs::is_regular_file(folder.catchLog(), error);
    const std::string before = hadLog ? test::contents(folder.catchLog()) : "";
    const auto problem = catchLogProblem(folder);
    if (c.problem.empty()) {
      EXPECT_EQ(problem, std::nullopt);
      EXPECT_TRUE(fs::is_directory(c.folder));
    } else {
      EXPECT_EQ(problem, reportedName(folder.catchLog()) + ": " + c.problem);
    }
    EXPECT_EQ(fs::is_regular_file(folder.catchLog(), error), hadLog);
    if (hadLog) {
      EXPECT_EQ(test::contents(folder.catchLog()), before);
    }
  }
}

// A message file that none of the places holds is reported with all of them,
// in the order they were looked in; a file that is there, or one that was not
// searched for, is left to the loader.
TEST(ProgramFolder, MissingMessageFileNamesEveryPlaceLookedIn) {
  const fs::path root = test::testFolder("programfolder-");
  fs::create_directories(root / "games");
  const ProgramFolder installed = locateProgramFolder(root / "games", root / "data");
  try {
    requireMessageFile(installed);
    ADD_FAILURE() << "no report";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.file(), root / "share/pelorin/qelpin.mes");
    EXPECT_EQ(error.cause(), "file not found; qelpin.mes was looked for in " +
                                 reportedName(root / "games") + ", " + reportedName(root / "data") +
                                 " and " + reportedName(root / "share/pelorin"));
  }
  fs::create_directories(root / "share/pelorin");
  std::ofstream(root / "share/pelorin/qelpin.mes") << "x";
  EXPECT_NO_THROW(requireMessageFile(locateProgramFolder(root / "games", root / "data")));
  EXPECT_NO_THROW(requireMessageFile(ProgramFolder{root / "nowhere"}));
}

}  // namespace
}  // namespace pelorin
