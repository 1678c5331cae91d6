#pragma once

#include <string>

namespace pelorin {

// The report of an error that ends the program: on standard error first, so
// it is there even where nobody can answer a message box, then in a box.
void reportFatalError(const std::string& report);

}  // namespace pelorin
