/*
 * Composes the whole line in one string and returns it; the caller does the writing.
 */
#include "runtime/LinePrinter.h"

namespace pelorin {

std::string printLine(std::int16_t number, std::string_view textBytes) {
  std::string line;
  line.reserve(textBytes.size() + 10);
  line += number < 0 ? '-' : ' ';
  // Negated as an int, so -32768 gives 32768, which std::int16_t cannot hold.
  const int magnitude = number < 0 ? -static_cast<int>(number) : number;
  line += std::to_string(magnitude);
  line += ' ';
  line += textBytes;
  line += "\r\n";
  return line;
}

}  // namespace pelorin
