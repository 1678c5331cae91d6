// Reading a text as a date or a time, and every pattern the program formats
// with, on any text.
#include <array>
#include <string_view>

#include "runtime/Format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static constexpr std::array<std::string_view, 10> kPatterns = {
      "mm/dd", "hh:nn:ss", "mm/dd hh:nn ",   "yyyy\\*", "m\\$d\\#",
      "W",     "w",        "AM/PM h\\+m\\,", "n\\,",    "h\\+\\-n\\,"};
  const pelorin::Text text =
      pelorin::Text::fromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const auto pattern : kPatterns) (void)pelorin::formatText(text, pattern, 2026);
  (void)pelorin::readInteger16(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
