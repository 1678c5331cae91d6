#pragma once

#include <string>

namespace pelorin {

// Windows' own words for an error code, in UTF-8 as every report is (the
// ANSI text would be code page 932 on a Japanese Windows), without the
// closing full stop and line end.
std::string systemMessage(unsigned long code);

}  // namespace pelorin
