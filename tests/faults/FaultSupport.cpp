#include "tests/faults/FaultSupport.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sched.h>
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
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      run.timedOut = true;
      kill(child, SIGKILL);
      break;
    }
    pollfd ready{readEnd, POLLIN, 0};
    const int polled = poll(&ready, 1, static_cast<int>(left));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) continue;
    const ssize_t n = read(readEnd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    run.output.append(buffer, static_cast<std::size_t>(n));
  }
  close(readEnd);
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  run.seconds = std::chrono::duration<double>(Clock::now() - started).count();
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.peakKilobytes = usage.ru_maxrss;
  return run;
}

}  // namespace

fs::path freshFolder(const std::string& suffix) { return test::testFolder("faults-", suffix); }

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
  // Beside the folder, so that a disk mounted over the folder does not hide it.
  const fs::path scriptFile = folder.parent_path() / (folder.filename().string() + ".sim");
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
    if (prepare) {
      const int prepared = prepare();
      if (prepared != 0) std::_Exit(prepared);
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    execl(PELORIN_SIM, PELORIN_SIM, "--folder", folder.c_str(), scriptFile.c_str(),
          static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  close(ends[1]);
  return collect(child, ends[0], started, limit);
}

int dropToNobody(const fs::path& folder) {
  if (geteuid() == 0) {
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) return 77;
    if (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)
      return 77;
  }
  return access(folder.c_str(), R_OK | X_OK) == 0 ? 0 : 77;
}

int mountSmallDisk(const fs::path& folder, int kilobytes) {
  if (geteuid() != 0) return 77;
  if (unshare(CLONE_NEWNS) != 0) return 77;
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 77;
  const std::string size = "size=" + std::to_string(kilobytes) + "k";
  if (mount("tmpfs", folder.c_str(), "tmpfs", 0, size.c_str()) != 0) return 77;
  return 0;
}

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

}  // namespace pelorin::faults
