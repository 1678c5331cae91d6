// Files and folders named in bytes that are no UTF-8, as a name made under
// Latin-1 is ("caf\xe9"): the runner finds them as the system names them, from
// its arguments to the file calls, and every report shows the odd byte as
// \xe9.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/faults/FaultSupport.h"
#include "tests/support/LandingFight.h"
#include "tests/support/ScratchFolder.h"

namespace pelorin {
namespace {

using faults::ChildRun;
using faults::runSimulatorWith;
using test::writeFile;
namespace fs = std::filesystem;

// A folder of the test's own named "caf\xe9", and that name as reports show it.
struct OddFolder {
  OddFolder() : folder(faults::freshFolder() / "caf\xe9") {
    fs::create_directory(folder);
    shown = folder.parent_path().string() + "/caf\\xe9";
  }
  fs::path folder;
  std::string shown;
};

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST(FileNames, CheckReadsAFileNamedInOtherBytes) {
  const OddFolder odd;
  const fs::path clean = test::withDefaultMessages(odd.folder) / "qelpin.mes";
  const fs::path named = odd.folder / "caf\xe9.mes";
  fs::rename(clean, named);
  const ChildRun run = runSimulatorWith({"--check", named.string()});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(firstLine(run.output), odd.shown + "/caf\\xe9.mes: read as code page 932 (Shift_JIS)");

  writeFile(named, "0,1/1,12/31,0:00,23:59,\"OK\"\r\n7,x\r\n");
  const ChildRun unfinished = runSimulatorWith({"--check", named.string()});
  EXPECT_EQ(unfinished.status, 1);
  EXPECT_NE(unfinished.output.find(odd.shown + "/caf\\xe9.mes:2: record 2: "), std::string::npos)
      << unfinished.output;
}

// The program folder and the script, each named so: the runner plays there,
// and a catch that cannot be written names the log in its folder.
TEST(FileNames, FolderAndScriptNamedInOtherBytes) {
  const OddFolder odd;
  test::withDefaultMessages(odd.folder);
  fs::create_directory(odd.folder / "qelpin.dat");
  const fs::path script = odd.folder.parent_path() / "land\xe9.sim";
  writeFile(script, "clock 2026-03-12 14:05:00\nseed 1\n" + test::landingScript(4) + "tick\n");
  const ChildRun run = runSimulatorWith({"--folder", odd.folder.string(), script.string()});
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("error " + odd.shown + "/qelpin.dat: cannot be written: is a folder\n"),
            std::string::npos)
      << run.output;

  const fs::path missing = odd.folder.parent_path() / "gone\xe9.sim";
  const ChildRun gone = runSimulatorWith({"--folder", odd.folder.string(), missing.string()});
  EXPECT_EQ(gone.status, 2);
  EXPECT_EQ(gone.output,
            "script:0: cannot open '" + odd.folder.parent_path().string() + "/gone\\xe9.sim'\n");
}

}  // namespace
}  // namespace pelorin
