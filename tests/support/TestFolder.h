#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/ScratchFolder.h"

namespace pelorin::test {

// A new, empty scratch folder named after the running test, so tests may run
// in parallel: `prefix`, the suite, "-", the test, `suffix`.
inline std::filesystem::path testFolder(const std::string& prefix, const std::string& suffix = "") {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = prefix + info->test_suite_name() + "-" + info->name() + suffix;
  // Parameterised tests have a "/" in their names.
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  return scratchFolder(name);
}

}  // namespace pelorin::test
