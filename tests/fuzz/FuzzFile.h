#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace pelorin::fuzz {

// The loaders read named files, so each input is written to one scratch file
// of this process first.
class FuzzFile {
 public:
  FuzzFile() {
    std::random_device entropy;
    path_ = std::filesystem::temp_directory_path() /
            ("pelorin-fuzz-" + std::to_string(entropy()) + "-" + std::to_string(entropy()));
  }
  ~FuzzFile() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }

  const std::filesystem::path& write(const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path_;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace pelorin::fuzz
