#include "front/qt/NoWindowSystem.h"

#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

#ifndef _WIN32
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>
#endif

namespace pelorin {

namespace {

constexpr int kFailed = 1;

QtMessageHandler qtHandler = nullptr;

#ifdef _WIN32
// Windows always has its platform plugin deployed beside the program; the
// message on standard error is all there is to say.
void tellTheDesktop() {}
#else
constexpr auto kNotifierWait = std::chrono::seconds(5);
// xmessage does not wrap its lines.
constexpr const char* kDialogText =
    "Pelorin needs an X11 display or Qt's Wayland\n"
    "support (Debian package qt6-wayland),\n"
    "and could open neither.";

// The program's status, or -1 when it could not be started or did not end in
// time (a notifier without its daemon may wait long for the session bus).
int run(std::vector<const char*> command, bool waitForever) {
  command.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawnp(&child, command.front(), nullptr, nullptr, const_cast<char**>(command.data()),
                   environ) != 0) {
    return -1;
  }
  const auto deadline = std::chrono::steady_clock::now() + kNotifierWait;
  int status = 0;
  while (true) {
    const pid_t ended = waitpid(child, &status, waitForever ? 0 : WNOHANG);
    if (ended == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (ended < 0 || std::chrono::steady_clock::now() > deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void tellTheDesktop() {
  if (run({"notify-send", "--app-name=Pelorin",
           "--icon=" PELORIN_APP_ID,  // NOLINT(bugprone-suspicious-missing-comma): one argument
           "--urgency=critical", "Pelorin cannot start", kNoWindowSystem},
          false) == 0) {
    return;
  }
  // A dialog stays until it is answered, as the program's other error reports do.
  if (std::getenv("DISPLAY")) {
    run({"xmessage", "-title", "Pelorin stopped", "-center", "-buttons", "OK:0", "-default", "OK",
         kDialogText},
        true);
  }
}
#endif

void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtFatalMsg &&
      message.contains(QLatin1String("no Qt platform plugin could be initialized"))) {
    std::fprintf(stderr, "pelorin: %s\n", kNoWindowSystem);
    std::fflush(stderr);
    tellTheDesktop();
    // Qt is half made and must not be torn down: no destructor may run.
    std::_Exit(kFailed);
  }
  if (qtHandler) {
    qtHandler(type, context, message);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
  }
}

}  // namespace

void reportMissingWindowSystem() { qtHandler = qInstallMessageHandler(handle); }

}  // namespace pelorin
