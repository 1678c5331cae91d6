#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pelorin {

// Plain printing of a number and a text on one line: the number gets a blank
// (or its minus sign) in front and a blank after it, the text is written
// unchanged, and the line ends with CR LF.
std::string printLine(std::int16_t number, std::string_view textBytes);

}  // namespace pelorin
