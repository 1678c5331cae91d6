#include <QApplication>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>

#include "front/common/ExecutableFolder.h"
#include "front/common/PictureAssets.h"
#include "front/common/UserFolders.h"
#include "front/qt/ErrorReport.h"
#include "front/qt/PelorinWindow.h"
#include "front/qt/QtControls.h"
#include "runtime/Clock.h"
#include "runtime/ProgramFolder.h"
#include "runtime/RandomSource.h"

namespace {

constexpr int kFailed = 1;

pelorin::ProgramFolder programFolder() {
  const std::filesystem::path beside = pelorin::executableFolder();
  pelorin::ProgramFolder folder = pelorin::locateProgramFolder(beside, pelorin::userDataFolder());
  // An installed program keeps its catch log in a folder that may not exist
  // yet; without it the first catch could not be written.
  if (folder.folder != beside) {
    std::error_code error;
    std::filesystem::create_directories(folder.folder, error);
  }
  return folder;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  pelorin::silenceSoundSystemReports();
  pelorin::SystemClock clock;
  pelorin::RandomSource random;
  // Decoded once the first frame is up: nothing paints a picture before the
  // first Timer1 tick, and the window shows that much sooner.
  pelorin::PictureSet pictures;

  bool failed = false;
  // An error once the window exists hides it, reports and ends the program.
  std::function<void(const std::string&)> endWithReport;
  pelorin::PelorinWindow window(pelorin::Runtime{clock, random, programFolder()}, pictures,
                                [&](const std::string& report) { endWithReport(report); });
  endWithReport = [&](const std::string& report) {
    failed = true;
    window.hide();
    pelorin::reportFatalError(report);
    QApplication::exit(kFailed);
  };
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
  });
  window.show();
  const int status = application.exec();
  return failed ? kFailed : status;
}
