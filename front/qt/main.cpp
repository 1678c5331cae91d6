#include <QApplication>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "front/pictures/PictureAssets.h"
#include "front/qt/CommandLine.h"
#include "front/qt/ErrorReport.h"
#include "front/qt/Fonts.h"
#include "front/qt/NoWindowSystem.h"
#include "front/qt/PelorinWindow.h"
#include "front/qt/UserFolders.h"
#include "front/qt/WindowSettings.h"
#include "runtime/Clock.h"
#include "runtime/ExecutableFolder.h"
#include "runtime/ProgramFolder.h"
#include "runtime/RandomSource.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr int kFailed = 1;
constexpr int kMisuse = 2;

pelorin::ProgramFolder programFolder() {
  return pelorin::locateProgramFolder(pelorin::executableFolder(), pelorin::userDataFolder());
}

bool platformChosen(int argc, char* argv[]) {
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "-platform" || argument == "--platform" || argument.starts_with("-platform=") ||
        argument.starts_with("--platform=")) {
      return true;
    }
  }
  return false;
}

// Where both an X server and a Wayland compositor answer, X11 (XWayland on
// a Wayland desktop): only there can a window stay on top and come back to
// its place. Wayland remains the fallback, and the user's own choice wins.
void preferX11(int argc, char* argv[]) {
  if (platformChosen(argc, argv)) return;
  if (qEnvironmentVariableIsEmpty("DISPLAY") || qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    return;
  }
  qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}

// The window sends a few small rectangles a frame. Through MIT-SHM each one
// that overlaps the last upload waits for a round trip to the X server, a
// wakeup more than sending the pixels down the socket. Qt reads the variable
// as it connects to the display; a value the user gave is left as it is.
void sendFramesThroughSocket() {
  if (qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) return;
  qputenv("QT_XCB_NO_MITSHM", "1");
}

// Decoding the pictures leaves their full-size working copies freed in the
// heap, where glibc keeps them for later requests that never come: nothing
// after start-up asks for that much at once.
void giveBackFreedHeap() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace

int main(int argc, char* argv[]) {
  const pelorin::CommandLine command = pelorin::readCommandLine(argc, argv);
  switch (command.action) {
    case pelorin::CommandLine::Action::Help:
      std::cout << pelorin::usageText();
      return 0;
    case pelorin::CommandLine::Action::Version:
      std::cout << pelorin::versionText();
      return 0;
    case pelorin::CommandLine::Action::Misuse:
      std::cerr << "pelorin: unknown option " << command.unknown << "\n\n" << pelorin::usageText();
      return kMisuse;
    case pelorin::CommandLine::Action::Run:
      break;
  }
  preferX11(argc, argv);
  sendFramesThroughSocket();

  pelorin::reportMissingWindowSystem();
  // The Wayland app id and the X11 startup id: the desktop finds the
  // program's .desktop file and icon by it.
  QGuiApplication::setDesktopFileName(QStringLiteral(PELORIN_APP_ID));
  QApplication application(argc, argv);
  pelorin::useJapaneseFont();
  pelorin::SystemClock clock;
  pelorin::RandomSource random;
  // Decoded once the first frame is up: nothing paints a picture before the
  // first Timer1 tick, and the window shows that much sooner.
  pelorin::PictureSet pictures;

  const pelorin::ProgramFolder folder = programFolder();
  // Made now when missing; a catch that could not be written would end the
  // program, so the player hears of it at once, and plays on.
  const std::optional<std::string> catchLogProblem = pelorin::catchLogProblem(folder);
  pelorin::WindowSettings settings(
      pelorin::settingsFile(folder, pelorin::executableFolder(), pelorin::userConfigFolder()));

  bool failed = false;
  // An error once the window exists hides it, reports and ends the program.
  std::function<void(const std::string&)> endWithReport;
  pelorin::PelorinWindow window(
      pelorin::Runtime{clock, random, folder}, pictures,
      [&](const std::string& report) { endWithReport(report); }, std::move(settings));
  endWithReport = [&](const std::string& report) {
    failed = true;
    window.hide();
    pelorin::reportFatalError(report);
    QApplication::exit(kFailed);
  };
  // The settings first: they choose the language of any report from here on.
  window.restorePlacement();
  try {
    window.load();
  } catch (const std::exception& error) {
    pelorin::reportFatalError(error.what());
    return kFailed;
  }
  window.whenFirstPainted([&] {
    try {
      pictures = pelorin::loadPictureSet();
    } catch (const std::exception& error) {
      endWithReport(error.what());
      return;
    }
    window.start();
    giveBackFreedHeap();
  });
  window.show();
  if (catchLogProblem) pelorin::reportWarning(*catchLogProblem, &window);
  const int status = QApplication::exec();
  return failed ? kFailed : status;
}
