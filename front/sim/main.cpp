#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
// windows.h first: shellapi.h needs its types.
#include <shellapi.h>
#endif

#include "front/pictures/PictureAssets.h"
#include "front/sim/ScenarioRunner.h"
#include "runtime/ExecutableFolder.h"
#include "runtime/RuntimeError.h"
#include "ticker/MessageFileCheck.h"

namespace {

// The arguments as paths. On Windows from the wide command line, so a name in
// any script survives, which argv's code page would garble; elsewhere argv's
// own bytes, which are the name as the system has it.
std::vector<std::filesystem::path> pathArguments(int argc, char* argv[]) {
  std::vector<std::filesystem::path> paths;
  paths.reserve(static_cast<std::size_t>(argc));
#ifdef _WIN32
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide != nullptr && count == argc) {
    for (int i = 0; i < count; ++i) paths.emplace_back(wide[i]);
    LocalFree(wide);
    return paths;
  }
  if (wide != nullptr) LocalFree(wide);
#endif
  for (int i = 0; i < argc; ++i) paths.emplace_back(argv[i]);
  return paths;
}

int usage() {
  std::cerr << "usage: pelorin-sim [--folder DIR] [SCRIPT]\n"
               "       pelorin-sim --check MESSAGEFILE\n";
  return pelorin::ScenarioRunner::kScriptError;
}

int run(int argc, char* argv[]) {
  const std::vector<std::filesystem::path> paths = pathArguments(argc, argv);
  std::filesystem::path folder = pelorin::executableFolder();
  std::string scriptName = "-";
  int scriptIndex = 0;
  if (argc == 3 && std::string(argv[1]) == "--check") {
    return pelorin::checkMessageFile(paths[2], std::cout) ? 0 : 1;
  }
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--folder" && i + 1 < argc) {
      folder = paths[static_cast<std::size_t>(++i)];
    } else if (argument.size() > 1 && argument.front() == '-') {
      return usage();
    } else {
      scriptName = argument;
      scriptIndex = i;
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
  const std::filesystem::path& scriptFile = paths[static_cast<std::size_t>(scriptIndex)];
  std::ifstream script(scriptFile);
  if (!script) {
    std::cerr << "script:0: cannot open '" << pelorin::reportedName(scriptFile) << "'\n";
    return pelorin::ScenarioRunner::kScriptError;
  }
  return runner.run(script);
}

}  // namespace

int main(int argc, char* argv[]) {
  // The runner reports what it expects as an error line; anything else (the
  // memory running out, a folder the system will not list) is told on
  // standard error rather than ending in an abort.
  try {
    return run(argc, argv);
  } catch (const std::exception& error) {
    std::cerr << "pelorin-sim: " << error.what() << "\n";
  } catch (...) {
    std::cerr << "pelorin-sim: unknown failure\n";
  }
  return pelorin::ScenarioRunner::kScriptError;
}
