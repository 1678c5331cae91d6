#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/RuntimeError.h"
#include "runtime/TextFiles.h"
#include "tests/support/TestFolder.h"

namespace pelorin {
namespace {

namespace fs = std::filesystem;

// A fresh folder of this test's own, so tests can run side by side.
using test::contents;

fs::path freshFolder() { return test::testFolder("textfiles-"); }

// A file comes back byte for byte, line ends, double-byte characters and all.
TEST(TextFiles, ReadsTheWholeFileExactly) {
  const fs::path file = freshFolder() / "qelpin.mes";
  const std::string bytes = std::string("0,1/1,\"\x82\xa0\"\r\n") + '\0' + "\x82";
  std::ofstream(file, std::ios::binary) << bytes;
  EXPECT_EQ(tryReadWholeFile(file), bytes);
  EXPECT_EQ(readWholeFile(file), bytes);
}

// A missing file or a folder cannot be read: the quiet reader gives nothing,
// the other raises an error naming the file.
TEST(TextFiles, MissingFileOrFolderFails) {
  const fs::path folder = freshFolder();
  for (const fs::path& file : {folder / "missing.mes", folder}) {
    EXPECT_EQ(tryReadWholeFile(file), std::nullopt) << file;
    try {
      readWholeFile(file);
      ADD_FAILURE() << "no error for " << file;
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.file(), file);
      EXPECT_NE(std::string(error.what()).find(file.filename().string()), std::string::npos)
          << error.what();
    }
  }
}

// Appending creates a missing file and adds every later write at its end.
TEST(TextFiles, AppendCreatesThenAppends) {
  const fs::path file = freshFolder() / "qelpin.dat";
  ASSERT_EQ(appendToFile(file, " 13 01/04 15:07 A\r\n"), Appended::Done);
  ASSERT_EQ(appendToFile(file, " 4 01/04 15:08 B\r\n"), Appended::Done);
  EXPECT_EQ(contents(file), " 13 01/04 15:07 A\r\n 4 01/04 15:08 B\r\n");
}

// Appending to something that is not a file raises an error naming it.
TEST(TextFiles, AppendToFolderFails) {
  const fs::path folder = freshFolder();
  EXPECT_THROW((void)appendToFile(folder, "x\r\n"), RuntimeError);
  EXPECT_THROW((void)appendToFile(folder / "no such folder" / "qelpin.dat", "x\r\n"), RuntimeError);
  EXPECT_FALSE(fs::exists(folder / "no such folder"));
}

// A user's folders may be named in any script: files in them are written,
// read and reported by their names in full (on Windows, by wide names, where
// a narrow one would pass through the ANSI code page and be lost).
TEST(TextFiles, FoldersNamedInJapanese) {
  const fs::path folder = freshFolder() / fs::path(u8"ユーザー") / fs::path(u8"釣り日記");
  fs::create_directories(folder);
  const fs::path log = folder / "qelpin.dat";
  ASSERT_EQ(appendToFile(log, " 3 03/12 14:05 \x82\xbd\x82\xa2\r\n"), Appended::Done);
  EXPECT_EQ(readWholeFile(log), " 3 03/12 14:05 \x82\xbd\x82\xa2\r\n");
  EXPECT_EQ(fs::file_size(log), 21u);
  const fs::path missing = folder / "qelpin.mes";
  try {
    readWholeFile(missing);
    ADD_FAILURE() << "no error for the missing file";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.file(), missing);
    EXPECT_NE(std::string(error.what()).find(reportedName(missing)), std::string::npos);
    EXPECT_NE(std::string(error.what()).find("ユーザー"), std::string::npos) << error.what();
  }
}

// (Node runs the browser build's tests in one process, without fork or
// limits.)
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
// A write that fails half way leaves the file exactly as it was before. The
// file size limit makes the kernel refuse all but three of the bytes; the
// child process keeps the limit from the rest of the tests.
TEST(TextFilesDeathTest, FailedAppendIsCutBack) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const fs::path file = freshFolder() / "qelpin.dat";
  const std::string before = " 1 01/01 00:00 X\r\n";
  std::ofstream(file, std::ios::binary) << before;
  const auto appendUnderTheLimit = [&] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlim_t size = before.size() + 3;
    const rlimit limit{size, size};
    setrlimit(RLIMIT_FSIZE, &limit);
    int status = 3;
    try {
      (void)appendToFile(file, " 13 01/04 15:07 LONGER THAN THREE\r\n");
    } catch (const RuntimeError&) {
      status = contents(file) == before ? 0 : 4;
    }
    std::_Exit(status);
  };
  EXPECT_EXIT(appendUnderTheLimit(), testing::ExitedWithCode(0), "");
  EXPECT_EQ(contents(file), before);
}
#endif  // a file size limit is POSIX's

}  // namespace
}  // namespace pelorin
