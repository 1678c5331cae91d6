// The message file loader on any file: it fills the table or raises the
// error report, never anything else.
#include "runtime/RuntimeError.h"
#include "tests/fuzz/FuzzFile.h"
#include "ticker/MessageLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static pelorin::fuzz::FuzzFile file;
  pelorin::MessageTable table;
  std::int16_t cursor = 0;
  try {
    pelorin::loadMessageTable(file.write(data, size), table, cursor);
  } catch (const pelorin::RuntimeError&) {
  }
  return 0;
}
