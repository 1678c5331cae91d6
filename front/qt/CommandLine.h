#pragma once

#include <string>

namespace pelorin {

// What the command line asks for. It is read before the Qt application
// exists, so --help and --version answer without a display.
struct CommandLine {
  enum class Action { Run, Help, Version, Misuse };
  Action action = Action::Run;
  // For Misuse: the argument that is no option of the program's or Qt's.
  std::string unknown;
};

// Qt's own options (-platform NAME, -style NAME, -reverse, ...) pass, in
// Qt's one- and two-dash spellings, for the application object to take.
CommandLine readCommandLine(int argc, const char* const argv[]);

std::string usageText();
std::string versionText();

}  // namespace pelorin
