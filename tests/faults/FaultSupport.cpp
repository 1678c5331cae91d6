/*
 * Runs test bodies and the simulator in forked children, so that dropping rights, mounting a disk
 * or being killed touches the child alone. In the single-child runs the child writes into a pipe
 * while the parent drains it up to a deadline, then reaps the child and returns output, status,
 * time and peak memory. Pairs of children are ordered through fanotify instead, by holding back
 * one child's file opening. Setup steps return 0 when ready and 77 when the machine does not allow
 * them, and that number travels on as the status.
 */
#include "tests/faults/FaultSupport.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sched.h>
#include <sys/fanotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tests/support/TestFolder.h"

namespace pelorin::faults {

namespace {

using Clock = std::chrono::steady_clock;

void writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// Collects what the child writes until it closes its end or the time is up,
// then reaps it.
ChildRun collect(pid_t child, int readEnd, Clock::time_point started, std::chrono::seconds limit) {
  ChildRun run;
  const Clock::time_point deadline = started + limit;
  char buffer[4096];
  while (true) {
    // Rounded down to whole milliseconds, so a remainder under 1 ms already counts as time up.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      run.timedOut = true;
      // The loop ends here but the child is still reaped below, normally with status 137.
      kill(child, SIGKILL);
      break;
    }
    pollfd ready{readEnd, POLLIN, 0};
    const int polled = poll(&ready, 1, static_cast<int>(left));
    if (polled < 0 && errno == EINTR) continue;
    // A poll that ran out of time goes back to the top, where the deadline check decides.
    if (polled <= 0) continue;
    const ssize_t n = read(readEnd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // Zero means end of file, which comes only after every copy of the write end is closed.
    if (n <= 0) break;
    run.output.append(buffer, static_cast<std::size_t>(n));
  }
  close(readEnd);
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  run.seconds = std::chrono::duration<double>(Clock::now() - started).count();
  // An exit code is kept as it is, and a signal is added to 128: exit 3 gives 3, SIGKILL (9) gives
  // 137.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.peakKilobytes = usage.ru_maxrss;
  return run;
}

// Runs `runner` on `script` with `folder` as the program folder.
ChildRun runRunner(const fs::path& runner, const fs::path& folder, const std::string& script,
                   const std::function<int()>& prepare, std::chrono::seconds limit) {
  // Beside the folder, so that a disk mounted over the folder does not hide it.
  const fs::path scriptFile = folder.parent_path() / (folder.filename().string() + ".sim");
  // Written before the fork, while this process still has its rights; prepare may leave the child
  // unable to write here.
  test::writeFile(scriptFile, script);
  int ends[2];
  if (pipe(ends) != 0) return ChildRun{};
  const Clock::time_point started = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    dup2(ends[1], STDOUT_FILENO);
    dup2(ends[1], STDERR_FILENO);
    close(ends[1]);
    // Runs after the output is redirected and before exec, so its changes carry over into the
    // runner but never reach the test process.
    if (prepare) {
      const int prepared = prepare();
      // _Exit skips the exit handlers and static destructors inherited from the test process,
      // which must run only there.
      if (prepared != 0) std::_Exit(prepared);
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    execl(runner.c_str(), runner.c_str(), "--folder", folder.c_str(), scriptFile.c_str(),
          static_cast<char*>(nullptr));
    // Reached only if exec failed.
    std::_Exit(127);
  }
  // The parent's copy has to go, or collect would never see end of file and would wait until the
  // deadline.
  close(ends[1]);
  return collect(child, ends[0], started, limit);
}

// The folder in /tmp that holds nobodysFolder()s and the runner's copy, made
// at first use with mode 0755 whatever the umask, and removed at exit by the
// process that made it.
class NobodysPlace {
 public:
  static const fs::path& root() {
    static NobodysPlace place;
    return place.root_;
  }

 private:
  NobodysPlace() : maker_(getpid()) {
    char name[] = "/tmp/pelorin-faults-XXXXXX";
    if (mkdtemp(name) == nullptr) return;
    root_ = name;
    // mkdtemp creates the folder with mode 0700, which would keep other users from reaching
    // anything inside.
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    std::error_code error;
    fs::copy_file(PELORIN_SIM, root_ / "pelorin-sim", error);
    fs::permissions(root_ / "pelorin-sim",
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec,
                    error);
  }
  ~NobodysPlace() {
    std::error_code error;
    // A forked child inherits this object, so without the pid check a child that exits normally
    // would delete the folder under the parent.
    if (!root_.empty() && getpid() == maker_) fs::remove_all(root_, error);
  }

  pid_t maker_;
  fs::path root_;
};

}  // namespace

// Must be called from a running test, since the name is built from it: suite Disk, test Full and
// suffix "-a" give "Disk-Full-a". A second call with the same suffix empties the folder. With mode
// 0755, users other than the owner can list and enter it but not write.
fs::path nobodysFolder(const std::string& suffix) {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  fs::path folder =
      NobodysPlace::root() / (std::string(info->test_suite_name()) + "-" + info->name() + suffix);
  std::error_code error;
  fs::remove_all(folder, error);
  fs::create_directory(folder);
  fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  return folder;
}

// Rights are dropped in the child just before exec, so the runner must be the copy that other
// users can reach.
ChildRun runSimulatorAsNobody(const fs::path& folder, const std::string& script,
                              std::chrono::seconds limit) {
  const fs::path runner = NobodysPlace::root() / "pelorin-sim";
  return runRunner(
      runner, folder, script, [&] { return dropToNobody(folder); }, limit);
}

fs::path freshFolder(const std::string& suffix) { return test::testFolder("faults-", suffix); }

// The body works on a forked copy of memory, so only its status and report come back. The report
// is sent after the body ends; a child killed midway leaves the output empty. A standard exception
// becomes status 6 with its message appended.
ChildRun runInChild(const std::function<int(std::string& report)>& body,
                    std::chrono::seconds limit) {
  int ends[2];
  if (pipe(ends) != 0) return ChildRun{};
  const Clock::time_point started = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    std::string report;
    int status = 3;
    try {
      status = body(report);
    } catch (const std::exception& error) {
      report += std::string("unexpected exception: ") + error.what();
      status = 6;
    }
    writeAll(ends[1], report);
    std::_Exit(status);
  }
  close(ends[1]);
  return collect(child, ends[0], started, limit);
}

ChildRun runSimulator(const fs::path& folder, const std::string& script,
                      const std::function<int()>& prepare, std::chrono::seconds limit) {
  return runRunner(PELORIN_SIM, folder, script, prepare, limit);
}

ChildRun runSimulatorWith(const std::vector<std::string>& arguments, const std::string& input,
                          std::chrono::seconds limit) {
  // Standard input comes from a file, so the parent has no input to feed while it collects output.
  const fs::path inputFile = freshFolder("-input") / "input";
  test::writeFile(inputFile, input);
  std::vector<const char*> argv{PELORIN_SIM};
  // These pointers refer to the caller's strings, which stay alive until exec.
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);
  int ends[2];
  if (pipe(ends) != 0) return ChildRun{};
  const Clock::time_point started = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    const int in = open(inputFile.c_str(), O_RDONLY);
    dup2(in, STDIN_FILENO);
    dup2(ends[1], STDOUT_FILENO);
    dup2(ends[1], STDERR_FILENO);
    close(ends[1]);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    execv(PELORIN_SIM, const_cast<char* const*>(argv.data()));
    std::_Exit(127);
  }
  close(ends[1]);
  return collect(child, ends[0], started, limit);
}

int dropToNobody(const fs::path& folder) {
  if (geteuid() == 0) {
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) return 77;
    // The order matters: once setuid has given up root, changing groups would be refused.
    if (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)
      return 77;
  }
  // Also checked when the caller was not root; access tests the real user id, which setuid changed
  // along with the effective one.
  return access(folder.c_str(), R_OK | X_OK) == 0 ? 0 : 77;
}

// Call it in a child, as it moves the calling process into its own mount namespace. It needs root.
int mountSmallDisk(const fs::path& folder, int kilobytes) {
  if (geteuid() != 0) return 77;
  if (unshare(CLONE_NEWNS) != 0) return 77;
  // A new namespace can still share mount events with the old one; making everything private keeps
  // the small disk from appearing outside.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 77;
  const std::string size = "size=" + std::to_string(kilobytes) + "k";
  if (mount("tmpfs", folder.c_str(), "tmpfs", 0, size.c_str()) != 0) return 77;
  return 0;
}

// Stops only when a write fails, so the folder should lie on a small disk such as one from
// mountSmallDisk.
void fillDisk(const fs::path& folder) {
  const int fd = open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  const std::string block(4096, 'f');
  while (write(fd, block.data(), block.size()) > 0) {
  }
  // Whatever is left of a page takes single bytes.
  while (write(fd, block.data(), 1) > 0) {
  }
  close(fd);
}

namespace {

// The process opening the file stays blocked until this reply is written. Each event brings its
// own descriptor, which is closed here.
void answer(int fanotify, int eventFd, std::uint32_t response) {
  const fanotify_response reply{eventFd, response};
  (void)!write(fanotify, &reply, sizeof reply);
  close(eventFd);
}

pid_t startChild(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    int status = 3;
    try {
      status = body();
    } catch (...) {
      status = 6;
    }
    std::_Exit(status);
  }
  return child;
}

// The child's status once it has ended, else -1.
int endedStatus(pid_t child) {
  int status = 0;
  // WNOHANG returns 0 while the child runs. A successful call reaps it, so a status must be kept
  // and not asked for again.
  if (waitpid(child, &status, WNOHANG) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

// Freezes the held child at its first opening of a file directly in the folder, runs the other
// child to its end, then lets the first go on. If held never opens such a file, other is never
// started. A return of 0 means only that watching worked; otherInBetween tells whether the
// interleaving took place.
int runWithOtherInBetween(const fs::path& folder, const std::function<int()>& held,
                          const std::function<int()>& other, PairRun& run,
                          std::chrono::seconds limit) {
  // Every opening in the folder waits for this process's answer.
  const int fanotify = fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC | FAN_NONBLOCK, O_RDONLY);
  if (fanotify < 0) return 77;
  // Set before either child starts, so that the first opening cannot slip past.
  if (fanotify_mark(fanotify, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_EVENT_ON_CHILD, AT_FDCWD,
                    folder.c_str()) != 0) {
    close(fanotify);
    return 77;
  }
  const Clock::time_point deadline = Clock::now() + limit;
  const pid_t heldChild = startChild(held);
  pid_t otherChild = -1;
  int heldEvent = -1;
  run = PairRun{};
  while (run.held < 0 || (otherChild > 0 && run.other < 0)) {
    if (Clock::now() > deadline) {
      kill(heldChild, SIGKILL);
      if (otherChild > 0) kill(otherChild, SIGKILL);
    }
    pollfd ready{fanotify, POLLIN, 0};
    // Events wake the poll but a child's end does not, so the short wait keeps the status checks
    // below going.
    poll(&ready, 1, 20);
    alignas(fanotify_event_metadata) char buffer[4096];
    // Non-blocking: with no event waiting it returns -1, and the loop below does nothing.
    const ssize_t length = read(fanotify, buffer, sizeof buffer);
    auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
    for (ssize_t left = length; left > 0 && FAN_EVENT_OK(event, left);
         event = FAN_EVENT_NEXT(event, left)) {
      // An event without a descriptor, such as a queue overflow, has nothing to answer.
      if (event->fd < 0) continue;
      // Only held's first opening is kept waiting. Those of the other child are allowed at once,
      // or it could never finish while held is frozen.
      if (event->pid == heldChild && otherChild < 0) {
        heldEvent = event->fd;
        otherChild = startChild(other);
      } else {
        answer(fanotify, event->fd, FAN_ALLOW);
      }
    }
    if (otherChild > 0 && run.other < 0) {
      run.other = endedStatus(otherChild);
      if (run.other >= 0 && heldEvent >= 0) {
        run.otherInBetween = true;
        answer(fanotify, heldEvent, FAN_ALLOW);
        heldEvent = -1;
      }
    }
    if (run.held < 0) run.held = endedStatus(heldChild);
    // Ended without opening anything in the folder.
    if (run.held >= 0 && heldEvent >= 0) {
      answer(fanotify, heldEvent, FAN_ALLOW);
      heldEvent = -1;
    }
  }
  close(fanotify);
  return 0;
}

}  // namespace pelorin::faults
