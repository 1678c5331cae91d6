/*
 * Sorts the arguments before any Qt object exists. One pass from the left either ends at the first
 * help, version or unknown argument, or reaches the end and leaves the action at Run. Qt's options
 * are recognised merely to step over them and their values; nothing of them is stored. The two
 * texts are returned as strings, so printing is left to the caller.
 */
#include "front/qt/CommandLine.h"

#include <array>
#include <string_view>

#include "front/qt/Version.h"

namespace pelorin {

namespace {

// The options QGuiApplication and QApplication take from the command line,
// and those of the X11 platform, with a value in the next argument or after
// "=" ...
constexpr std::array<std::string_view, 13> kQtOptionsWithValue = {"platform",
                                                                  "platformpluginpath",
                                                                  "platformtheme",
                                                                  "plugin",
                                                                  "qwindowgeometry",
                                                                  "qwindowicon",
                                                                  "qwindowtitle",
                                                                  "session",
                                                                  "display",
                                                                  "style",
                                                                  "stylesheet",
                                                                  "name",
                                                                  "title"};
// ... and without one.
constexpr std::array<std::string_view, 6> kQtSwitches = {"reverse", "widgetcount", "nograb",
                                                         "dograb",  "sync",        "qmljsdebugger"};

// The match is exact and minds the case: "style" is found, "Style" is not.
template <std::size_t N>
bool holds(const std::array<std::string_view, N>& names, std::string_view name) {
  for (const std::string_view n : names) {
    if (n == name) return true;
  }
  return false;
}

}  // namespace

CommandLine readCommandLine(int argc, const char* const argv[]) {
  CommandLine line;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // What stands first decides: "--bogus --help" is a misuse, while "--help --bogus" prints the
    // help.
    if (argument == "--help" || argument == "-h") {
      line.action = CommandLine::Action::Help;
      return line;
    }
    if (argument == "--version") {
      line.action = CommandLine::Action::Version;
      return line;
    }
    std::string_view name = argument;
    if (name.starts_with("--")) {
      name.remove_prefix(2);
    } else if (name.starts_with("-")) {
      name.remove_prefix(1);
    } else {
      // A word without a dash is emptied, so that a plain "platform" is not taken for Qt's option
      // and falls through to the misuse below.
      name = {};
    }
    // "-platform=xcb" gives the bare name "platform". Without a "=" the search yields npos, and
    // substr then takes the whole name.
    const std::size_t equals = name.find('=');
    const std::string_view bare = name.substr(0, equals);
    // A switch passes with a "=" part too, which is how qmljsdebugger gets its settings.
    if (!bare.empty() && holds(kQtSwitches, bare)) continue;
    if (!bare.empty() && holds(kQtOptionsWithValue, bare)) {
      // With "=" the value sits in the same argument. Otherwise the next one is skipped unread, so
      // in "-style --help" the second word is the style's value and no call for help; if nothing
      // follows, the option is reported as lacking its value.
      if (equals == std::string_view::npos) {
        if (i + 1 >= argc) {
          line.action = CommandLine::Action::Misuse;
          line.unknown = std::string(argument) + " (without its value)";
          return line;
        }
        ++i;
      }
      continue;
    }
    line.action = CommandLine::Action::Misuse;
    line.unknown = argument;
    return line;
  }
  return line;
}

// The options are matched by hand in readCommandLine, so a new one has to be added in both places.
std::string usageText() {
  return "Usage: pelorin [--help | --version]\n"
         "\n"
         "A girl fishes from a rock by the sea; click the scene (or press Space or\n"
         "Enter) when a fish bites. Right-click the window (or press the Menu key or\n"
         "Shift+F10) for zoom, always on top, frameless, start at login, sound, the\n"
         "language, the catch log, the album and where the files are.\n"
         "\n"
         "  -h, --help     print this help and exit\n"
         "      --version  print the version and exit\n"
         "\n"
         "Qt's own options, such as -platform NAME, -display DISPLAY or -style NAME,\n"
         "are passed on to Qt.\n";
}

// The literals join at compile time, so PELORIN_VERSION has to be a string literal.
std::string versionText() { return "pelorin " PELORIN_VERSION "\n"; }

}  // namespace pelorin
