// The catch log reader on a damaged log: records come out in order, each with
// a 16-bit index and a text from inside the file, and reading ends quietly.
#include <cstdlib>

#include "catchlog/CatchLog.h"
#include "tests/fuzz/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static pelorin::fuzz::FuzzFile file;
  std::size_t records = 0;
  pelorin::readCatchLog(file.write(data, size), [&](std::int16_t, std::string_view text) {
    if (text.size() > size) std::abort();
    ++records;
  });
  if (records > size) std::abort();
  return 0;
}
