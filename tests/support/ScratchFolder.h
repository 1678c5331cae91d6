#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Folders and files for tests that need the disk. Each test program defines
// PELORIN_TEST_TMP, a folder in its build folder under which all of its
// scratch folders go, so that what a test leaves behind can be looked at.
namespace pelorin::test {

// A new, empty folder `name` (which may hold a "/") under PELORIN_TEST_TMP;
// whatever an earlier run left there is gone.
inline std::filesystem::path scratchFolder(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::path(PELORIN_TEST_TMP) / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// Puts the default message file into `folder`, so that the program starts
// there as it does when installed; answers the folder.
inline std::filesystem::path withDefaultMessages(const std::filesystem::path& folder) {
  std::filesystem::copy_file(std::filesystem::path(PELORIN_SOURCE_DIR) / "data" / "qelpin.mes",
                             folder / "qelpin.mes",
                             std::filesystem::copy_options::overwrite_existing);
  return folder;
}

inline std::string contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace pelorin::test
