// The sequential field reader on any bytes: it always makes progress and
// never reads outside its buffer.
#include <cstdlib>
#include <string_view>

#include "runtime/FieldReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  pelorin::FieldReader reader(bytes);
  for (std::size_t turn = 0; !reader.atEnd(); ++turn) {
    if (turn > size + 1) std::abort();
    (void)reader.line();
    if (turn % 2 == 0) {
      if (!reader.readInteger()) continue;
    } else if (const auto field = reader.readText()) {
      if (field->data() < bytes.data() || field->data() + field->size() > bytes.data() + size)
        std::abort();
    }
  }
  return 0;
}
