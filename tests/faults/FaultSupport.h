#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace pelorin::faults {

namespace fs = std::filesystem;

// A fresh folder of the running test's own, so tests can run side by side.
fs::path freshFolder(const std::string& suffix = "");

// How a process that the test started ended.
struct ChildRun {
  bool timedOut = false;
  // The exit status; 128 + the signal when a signal ended it.
  int status = -1;
  // Its standard output and standard error, in the order they were written.
  std::string output;
  // The highest resident memory the process had, in kilobytes.
  long peakKilobytes = 0;
  double seconds = 0;
};

// Runs `body` in a child process of its own, so that what it changes (a user
// id, a mount, a limit) stays there; what it writes to `report` comes back in
// `output`, and its result is the exit status. A child that is not done
// within `limit` is killed: a hang shows as timedOut.
ChildRun runInChild(const std::function<int(std::string& report)>& body,
                    std::chrono::seconds limit = std::chrono::seconds(60));

// Runs the scenario runner on `script` with `folder` as the program folder.
// `prepare` runs in the child before the runner starts; its non-zero result
// ends the child with that status instead.
ChildRun runSimulator(const fs::path& folder, const std::string& script,
                      const std::function<int()>& prepare = {},
                      std::chrono::seconds limit = std::chrono::seconds(60));

// Runs the scenario runner with these arguments, each passed as its bytes,
// and `input` on its standard input; standard output and standard error come
// back together, in `output`.
ChildRun runSimulatorWith(const std::vector<std::string>& arguments, const std::string& input = "",
                          std::chrono::seconds limit = std::chrono::seconds(60));

// For a child that runs as root: becomes the unprivileged user "nobody", for
// whom file permissions hold. 0 when done and `folder` can still be entered
// and listed, 77 when that cannot be had here.
int dropToNobody(const fs::path& folder);

// A fresh folder of the running test's own that "nobody" can enter: under a
// folder of this test program's in /tmp, since the build folder may sit where
// only its owner may go (a clone under a private home). It goes when the
// test program ends.
fs::path nobodysFolder(const std::string& suffix = "");

// runSimulator as "nobody" on a folder from nobodysFolder(), through a copy of
// the runner that "nobody" may start. Status 77 when that cannot be had here.
ChildRun runSimulatorAsNobody(const fs::path& folder, const std::string& script,
                              std::chrono::seconds limit = std::chrono::seconds(60));

// For a child that runs as root: mounts a small memory disk of `kilobytes`
// over `folder`, seen only by this child. 0 when done, 77 when mounts cannot
// be made here.
int mountSmallDisk(const fs::path& folder, int kilobytes);

// Fills the disk that holds `folder` to its last byte.
void fillDisk(const fs::path& folder);

// How the two processes of runWithOtherInBetween ended: exit statuses, 128 +
// the signal for a signal.
struct PairRun {
  int held = -1;
  int other = -1;
  // The other ran to its end while the held one waited.
  bool otherInBetween = false;
};

// Runs `held` and `other` in two child processes: `held` is stopped at its
// first opening of a file in `folder` until `other`, started at that moment,
// has ended. So another running copy of the program does all of its work
// in the middle of this one's, at the moment this one opens the file. A
// child that is not done within `limit` is killed. 0 when both ran, 77 when
// openings cannot be stopped here (it needs root).
int runWithOtherInBetween(const fs::path& folder, const std::function<int()>& held,
                          const std::function<int()>& other, PairRun& run,
                          std::chrono::seconds limit = std::chrono::seconds(20));

}  // namespace pelorin::faults
