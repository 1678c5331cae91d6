#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/WholeFile.h"
#include "tests/support/TestFolder.h"

namespace pelorin {
namespace {

namespace fs = std::filesystem;
using test::contents;
using test::writeFile;

fs::path freshFolder() { return test::testFolder("wholefile-"); }

// What is read is the file's first bytes up to the limit, and whether that
// is all of it; a folder is no file, and nothing there is read.
TEST(WholeFile, ExaminesWithoutOpeningWhatIsNoFile) {
  const fs::path folder = freshFolder();
  writeFile(folder / "small", "abc");
  writeFile(folder / "large", std::string(10, 'x'));
  fs::create_directory(folder / "folder");
  const WholeFile small = WholeFile::examine(folder / "small", 8);
  EXPECT_EQ(small.kind(), WholeFile::Kind::Plain);
  EXPECT_EQ(small.bytes(), "abc");
  EXPECT_TRUE(small.whole());
  const WholeFile large = WholeFile::examine(folder / "large", 8);
  EXPECT_EQ(large.bytes(), std::string(8, 'x'));
  EXPECT_FALSE(large.whole());
  EXPECT_EQ(WholeFile::examine(folder / "folder", 8).kind(), WholeFile::Kind::NotAFile);
  EXPECT_EQ(WholeFile::examine(folder / "folder", 8).cause(), "a folder");
  EXPECT_EQ(WholeFile::examine(folder / "missing", 8).kind(), WholeFile::Kind::Missing);
  EXPECT_EQ(WholeFile::examine(folder / "missing" / "deeper", 8).kind(), WholeFile::Kind::Missing);
}

// The file examined is kept under the first free name, never over another;
// and it is that very file, even after another has taken its name.
TEST(WholeFile, KeepsTheFileExaminedUnderAFreeName) {
  const fs::path folder = freshFolder();
  const fs::path file = folder / "settings";
  const fs::path aside = folder / "settings.kept";
  writeFile(aside, "earlier");
  writeFile(file, "examined");
  const WholeFile examined = WholeFile::examine(file, 64);
  // Another program puts a file of its own in the place.
  writeFile(folder / "other", "another's");
  fs::rename(folder / "other", file);
  std::string whyNot;
  const auto kept = examined.keep(aside, whyNot);
  ASSERT_TRUE(kept) << whyNot;
  EXPECT_EQ(kept->filename(), "settings.kept.1");
  EXPECT_EQ(contents(*kept), "examined");
  EXPECT_EQ(contents(aside), "earlier");
  EXPECT_EQ(contents(file), "another's");
}

// A replacement goes in only where the place still holds what was examined:
// a file another program put there meanwhile stays, and so does one made
// where there was none.
TEST(WholeFile, ReplacesOnlyWhatWasExamined) {
  const fs::path folder = freshFolder();
  const fs::path file = folder / "settings";
  writeFile(file, "old");
  {
    WholeFile examined = WholeFile::examine(file, 64);
    EXPECT_EQ(examined.replace("new"), "");
    EXPECT_EQ(contents(file), "new");
  }
  {
    WholeFile examined = WholeFile::examine(file, 64);
    writeFile(folder / "other", "another's");
    fs::rename(folder / "other", file);
    EXPECT_EQ(examined.replace("mine"), WholeFile::kChanged);
    EXPECT_EQ(contents(file), "another's");
  }
  {
    const fs::path fresh = folder / "deeper" / "fresh";
    WholeFile missing = WholeFile::examine(fresh, 64);
    EXPECT_EQ(missing.replace("first"), "");
    EXPECT_EQ(contents(fresh), "first");
    WholeFile gone = WholeFile::examine(folder / "later", 64);
    writeFile(folder / "later", "another's");
    EXPECT_EQ(gone.replace("mine"), WholeFile::kChanged);
    EXPECT_EQ(contents(folder / "later"), "another's");
  }
  // Nothing else is left in the folder.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"deeper", "later", "settings"}));
}

}  // namespace
}  // namespace pelorin
