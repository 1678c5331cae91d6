// The code page 932 splitter: any bytes split into characters and join back
// to exactly the same bytes, and decode for printing without a crash.
#include <cstdlib>
#include <string_view>

#include "runtime/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const pelorin::Text text = pelorin::Text::fromBytes(bytes);
  if (text.toBytes() != bytes) std::abort();
  if (text.length() > static_cast<int>(size)) std::abort();
  (void)text.toUtf8();
  (void)text.mid(2, 3);
  (void)text.find('/');
  return 0;
}
