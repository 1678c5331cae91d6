#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/Form1.h"
#include "app/PointerRules.h"
#include "front/sim/HeadlessControls.h"
#include "front/sim/VirtualClock.h"
#include "runtime/RandomSource.h"
#include "toolkit/Layout.h"

namespace pelorin {

// Runs Form1 without a window from a script: a virtual clock, scripted
// clicks and an in-memory persistent image. The script language is a stable
// interface that tests, benchmarks and message authors rely on.
class ScenarioRunner {
 public:
  enum ExitStatus { kFinished = 0, kErrorReport = 1, kScriptError = 2 };

  ScenarioRunner(const std::filesystem::path& folder, const PictureSet& pictures, std::ostream& out,
                 std::ostream& errors);

  // Runs every line; the status says how the script ended.
  int run(std::istream& script);
  // One line; false when the run has to stop.
  bool runLine(const std::string& line, int lineNumber);
  void tellUnwrittenCatches();
  int status() const { return status_; }

  Form1& form() { return form_; }
  HeadlessToolkit& controls() { return controls_; }
  VirtualClock& clock() { return clock_; }

 private:
  struct ScriptError {
    std::string what;
  };
  void execute(const std::vector<std::string>& words);
  void ensureStarted();
  void runFor(std::int64_t milliseconds);
  // A press and a release of the left button at (x, y).
  void click(int x, int y, bool secondOfDoubleClick);
  void act(PointerAct act);
  void print(const std::string& what);
  void printState();
  void printView();
  void printTable();
  void shot(const std::string& file);
  // A 24-bit PNG of the pixels (0xAARRGGBB, alpha unread), or a script error.
  static void writePng(const std::string& file, const std::uint32_t* pixels, int width, int height);

  VirtualClock clock_;
  RandomSource random_;
  HeadlessToolkit controls_;
  Form1 form_;
  PointerRules pointer_{form_};
  std::ostream& out_;
  std::ostream& errors_;
  bool started_ = false;
  std::int64_t nextTimer1Ms_ = layout::kTimer1PeriodMs;
  std::int64_t nextTimer2Ms_ = layout::kTimer2PeriodMs;
  int status_ = kFinished;
};

}  // namespace pelorin
