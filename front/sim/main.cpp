#include <QCoreApplication>
#include <QString>
#include <fstream>
#include <iostream>
#include <string>

#include "front/common/ExecutableFolder.h"
#include "front/common/PictureAssets.h"
#include "front/sim/MessageFileCheck.h"
#include "front/sim/ScenarioRunner.h"
#include "runtime/RuntimeError.h"

namespace {

std::filesystem::path localPath(const char* argument) {
  return std::filesystem::path(QString::fromLocal8Bit(argument).toStdU16String());
}

int usage() {
  std::cerr << "usage: pelorin-sim [--folder DIR] [SCRIPT]\n"
               "       pelorin-sim --check MESSAGEFILE\n";
  return pelorin::ScenarioRunner::kScriptError;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  std::filesystem::path folder = pelorin::executableFolder();
  std::string scriptName = "-";
  if (argc == 3 && std::string(argv[1]) == "--check") {
    return pelorin::checkMessageFile(localPath(argv[2]), std::cout) ? 0 : 1;
  }
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--folder" && i + 1 < argc) {
      folder = localPath(argv[++i]);
    } else if (argument.size() > 1 && argument.front() == '-') {
      return usage();
    } else {
      scriptName = argument;
    }
  }

  pelorin::PictureSet pictures;
  try {
    pictures = pelorin::loadPictureSet();
  } catch (const pelorin::RuntimeError& error) {
    std::cout << "error " << error.what() << std::endl;
    return pelorin::ScenarioRunner::kErrorReport;
  }
  pelorin::ScenarioRunner runner(folder, pictures, std::cout, std::cerr);
  if (scriptName == "-") return runner.run(std::cin);
  std::ifstream script(localPath(scriptName.c_str()));
  if (!script) {
    std::cerr << "script:0: cannot open '" << scriptName << "'\n";
    return pelorin::ScenarioRunner::kScriptError;
  }
  return runner.run(script);
}
